// Rules of the play loop on small hand-built worlds: one component or two at a time.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"
#include "gameplay/HelixManager.h"
#include "gameplay/Ring.h"
#include "gameplay/Rotator.h"
#include "screens/GameManager.h"
#include "support/PlayScene.h"

namespace helix {
namespace {

// Steps small worlds frame by frame and checks what play leaves behind: rings, scores, labels,
// preferences, rotation, camera position and played clips. A case puts components in a World, sets
// fields, preferences or pointer input, runs Frame, then reads the result. GameManager3 keeps its
// level index and end flags in statics that outlive a world, so the fixture resets shared state
// before each test, and tables that build a world per case set or reset the statics they depend
// on. Input goes in through BeginFrame before the Frame that should see it.
constexpr double kFrame = 1.0 / 60;

class PlayRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    helix::ResetSharedState();
  }
  /// Drops the fixture's world so that a table of cases can make one world per case.
  void NoFixtureWorld() { owned_.reset(); }

 private:
  // Must stay declared before world: members are initialised in declaration order, and the
  // reference binds to *owned_.
  std::unique_ptr<engine::World> owned_ = std::make_unique<engine::World>();

 protected:
  // Refers to a destroyed object once NoFixtureWorld has run, so tests that call it use only their
  // own local worlds.
  engine::World& world = *owned_;
};

TEST(ProgressTest, WholePercentStepsAndNoDivisionByZero) {
  // Whole percent with the fraction cut off: 1 of 6 is 16.67 and gives 16, 5 of 6 is 83.33 and
  // gives 83.
  std::int32_t expected[] = {0, 16, 33, 50, 66, 83, 100};
  for (std::int32_t passed = 0; passed <= 6; ++passed)
    EXPECT_EQ(ProgressPercent(passed, 6), expected[passed]);
  EXPECT_EQ(ProgressPercent(3, 0), 0);
  EXPECT_EQ(ProgressPercent(-1, 3), -33);  // truncates toward zero
}

// The tower gets level + 5 rings plus the last one, so level 10 gives 16 children. Level -5 leaves
// only the last ring, and -4 leaves the first and the last.
TEST_F(PlayRulesTest, TowerHoldsLevelPlusFiveRingsThenTheLastFromTheRightTemplates) {
  struct Case {
    std::int32_t level;
    int templates;
    std::size_t rings;  // children of the tower, last ring included
  } cases[] = {{1, 5, 7}, {1, 3, 7}, {10, 4, 16}, {-5, 4, 1}, {-4, 4, 2}};
  NoFixtureWorld();
  for (const Case& c : cases) {
    engine::World w;
    GameManager3::currentLevelIndex = c.level;
    std::vector<engine::ObjectRef> templates;
    for (int t = 0; t < c.templates; ++t)
      templates.emplace_back(w.CreateTemplate("T" + std::to_string(t)));
    auto& tower = w.CreateObject("Tower");
    auto& builder = tower.AddComponent<HelixManager>();
    builder.helixRings = templates;
    w.Frame(kFrame);
    const auto& rings = tower.Children();
    ASSERT_EQ(rings.size(), c.rings) << "level " << c.level;
    EXPECT_EQ(builder.numberOfRings, c.level + 5);
    std::string last = "T" + std::to_string(c.templates - 1);
    EXPECT_EQ(rings.back()->Name(), last);
    // The bound leaves out the last ring, whose template was checked just above. With three
    // templates the middle rings can only be T1, since T0 and the last one are reserved.
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
      const std::string& name = rings[i]->Name();
      if (i == 0) {
        EXPECT_EQ(name, "T0");
      } else {
        EXPECT_NE(name, "T0");
        EXPECT_NE(name, last);
      }
      // Rings sit 5 units apart going down from 0, so index 3 is at -15.
      EXPECT_FLOAT_EQ(rings[i]->Position().y, -5.0f * static_cast<float>(i));
    }
  }
}

TEST_F(PlayRulesTest, TiltedBuilderRunsTheColumnAlongItsUpWithWorldAlignedRings) {
  GameManager3::currentLevelIndex = 1;
  auto& tower = world.CreateObject("Tower");
  tower.SetRotation(engine::Quat::AngleAxis(90, {0, 0, 1}));  // up now points along -x
  auto& builder = tower.AddComponent<HelixManager>();
  builder.helixRings = {world.CreateTemplate("A"), world.CreateTemplate("B"), world.CreateTemplate("C")};
  builder.ySpawn = 2;
  world.Frame(kFrame);
  engine::GameObject* second = tower.Children()[1];
  EXPECT_NEAR(second->Position().x, 3, 1e-4f);  // up (-1, 0, 0) × (2 − 5)
  // The tower is turned by 90 degrees, so a ring that took over its parent's rotation would show
  // 90 here instead of 0.
  EXPECT_NEAR(engine::AngleBetween(second->Rotation(), engine::Quat::Identity()), 0, 1e-3f);
}

// A level, a ball at height 10 and three rings at 5, 0 and -5, stored top to bottom so that
// rings[0] is the first one the ball passes.
class Rig {
 public:
  explicit Rig(engine::World& w) {
    engine::World::Batch batch(w);
    level = &w.CreateObject("Level").AddComponent<GameManager3>();
    ball = &w.CreateObject("Ball");
    ball->SetTag("Player");
    ball->SetPosition({0, 10, 0});
    for (float y : {5.0f, 0.0f, -5.0f}) {
      auto& ring = w.CreateObject("Ring");
      ring.SetPosition({0, y, 0});
      ring.AddComponent<Ring>();
      rings.push_back(ring);
    }
  }
  GameManager3* level;
  engine::GameObject* ball;
  // These handles test false once their object is gone, which is how a passed ring is seen to have
  // been removed.
  std::vector<engine::ObjectRef> rings;
};

TEST_F(PlayRulesTest, RingsCountOnceWhenStrictlyAboveTheBallEvenSeveralInOneFrame) {
  Rig rig(world);
  world.Frame(kFrame);
  EXPECT_EQ(rig.level->score, 0);
  rig.ball->SetPosition({0, 0, 0});  // level with ring 2: only ring 1 is above
  world.Frame(kFrame);
  EXPECT_EQ(rig.level->score, 1);
  EXPECT_FALSE(rig.rings[0]);
  rig.ball->SetPosition({0, -20, 0});  // past two rings in one frame
  world.Frame(kFrame);
  EXPECT_EQ(rig.level->score, 3);
  EXPECT_EQ(rig.level->numberOfPassedRings, 3);
  // The ball has not moved, so this frame shows that rings already passed do not score again.
  world.Frame(kFrame);
  EXPECT_EQ(rig.level->score, 3);
}

// The score is stored on every game over, the best only when beaten. A score of 0 with nothing
// stored does not beat the implied best of 0, so the key stays absent and the read falls back to
// -1.
TEST_F(PlayRulesTest, EndGameRecordsScoreAndOnlyABetterBest) {
  struct Case {
    std::int32_t score, storedBest;  // storedBest < 0: nothing stored
    const char* scoreText;
    const char* bestText;
    std::int32_t bestAfter;  // -1: never written
  } cases[] = {{7, 5, "7", "7", 7}, {5, 5, "5", "5", 5}, {0, -1, "0", "0", -1}, {3, 9, "3", "9", 9}};
  NoFixtureWorld();
  for (const Case& c : cases) {
    engine::World w;
    // The previous case left gameOver set to true, and it would carry over into this new world.
    GameManager3::ResetShared();
    if (c.storedBest >= 0) w.Prefs().SetInt("bestscore", c.storedBest);
    auto& level = w.CreateObject("Level").AddComponent<GameManager3>();
    auto& screen = w.CreateObject("Screen").AddComponent<GameManager>();
    auto& panel = w.CreateObject("gameoverPannel");
    screen.gameoverPannel = panel;
    screen.GameOverScoreText = w.CreateObject("GameOverScoreText").AddComponent<engine::Label>();
    screen.GameOverBestScoreText = w.CreateObject("GameOverBestScoreText").AddComponent<engine::Label>();
    w.Frame(kFrame);
    EXPECT_FALSE(panel.ActiveSelf());
    level.score = c.score;
    GameManager3::gameOver = true;
    // The first of these frames sets the time scale to 0, so the later ones also show that the
    // game-over work repeats harmlessly while time is frozen.
    for (int i = 0; i < 3; ++i) w.Frame(kFrame);  // called every frame: same result as once
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(w.GetTime().Scale(), 0);
    EXPECT_EQ(screen.GameOverScoreText->Text(), c.scoreText);
    EXPECT_EQ(screen.GameOverBestScoreText->Text(), c.bestText);
    EXPECT_EQ(w.Prefs().GetInt("score", -1), c.score);
    EXPECT_EQ(w.Prefs().GetInt("bestscore", -1), c.bestAfter);
  }
}

TEST_F(PlayRulesTest, CompletedLevelAdvancesOnlyOnANewPressAndGameOverRunsFirst) {
  world.RegisterScene("GameScene", 1, [](engine::World& w) {
    w.CreateObject("Level").AddComponent<GameManager3>();
  });
  // Stored before the scene loads, because the level takes its index from this preference when it
  // starts.
  world.Prefs().SetInt("CurrentLevelIndex", 4);
  world.LoadSceneNow("GameScene");
  world.Frame(kFrame);
  EXPECT_EQ(GameManager3::currentLevelIndex, 4);

  engine::InputFrame held;
  held.pointerDown = true;
  world.GetInput().BeginFrame(held);  // the finger that turned the tower is already down
  world.Frame(kFrame);
  GameManager3::levelCompleted = true;
  GameManager3::gameOver = true;
  // Pointer down in two successive input frames is a hold, not a press, so the completed level
  // must not advance here.
  world.GetInput().BeginFrame(held);
  world.Frame(kFrame);
  EXPECT_EQ(world.Prefs().GetInt("CurrentLevelIndex"), 4);  // still held: no new press
  EXPECT_EQ(world.GetTime().Scale(), 0);                    // the game-over branch ran

  world.Prefs().SetInt("CurrentLevelIndex", 99);  // the next level comes from the loaded one
  // A frame with the pointer up has to come between, or the next pointer down would still count as
  // the old hold.
  world.GetInput().BeginFrame(engine::InputFrame{});
  world.Frame(kFrame);
  world.GetInput().BeginFrame(held);
  // The time scale is still 0 and gameOver still true, so the press has to work in a frozen,
  // finished game. The stored index becomes 4 + 1 = 5, not 99 + 1.
  world.Frame(kFrame);
  EXPECT_EQ(world.Prefs().GetInt("CurrentLevelIndex"), 5);
  world.GetInput().BeginFrame(engine::InputFrame{});
  world.Frame(kFrame);  // the reloaded scene starts: flags cleared, time running
  EXPECT_EQ(GameManager3::currentLevelIndex, 5);
  EXPECT_FALSE(GameManager3::levelCompleted);
  EXPECT_FALSE(GameManager3::gameOver);
  EXPECT_EQ(world.GetTime().Scale(), 1);
}

// Label and stored index must agree even at the top of the range: INT32_MAX has no successor, so
// both stay at 2147483647 instead of overflowing.
TEST_F(PlayRulesTest, NextLevelLabelNamesTheLevelThatIsStoredNext) {
  struct Case {
    std::int32_t stored;
    const char* current;
    const char* next;
  } cases[] = {{1, "1", "2"},
               {41, "41", "42"},
               {INT32_MAX - 1, "2147483646", "2147483647"},
               {INT32_MAX, "2147483647", "2147483647"}};
  NoFixtureWorld();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    engine::World w;
    GameManager3::ResetShared();
    // Advancing loads GameScene, so the name must be registered. An empty scene is enough because
    // only the stored preference is checked afterwards.
    w.RegisterScene("GameScene", 1, [](engine::World&) {});
    w.Prefs().SetInt("CurrentLevelIndex", c.stored);
    auto& level = w.CreateObject("Level").AddComponent<GameManager3>();
    level.currentLevelText = w.CreateObject("currentLevelText").AddComponent<engine::Label>();
    level.nextLevelText = w.CreateObject("nextLevelText").AddComponent<engine::Label>();
    w.Frame(kFrame);
    EXPECT_EQ(level.currentLevelText->Text(), c.current);
    EXPECT_EQ(level.nextLevelText->Text(), c.next);

    GameManager3::levelCompleted = true;
    engine::InputFrame press;
    press.pointerDown = true;
    // This is the world's first input frame, so pointer down counts as a new press without a
    // release before it.
    w.GetInput().BeginFrame(press);
    w.Frame(kFrame);
    EXPECT_EQ(std::to_string(w.Prefs().GetInt("CurrentLevelIndex")), c.next)
        << "the label promised another level than the one stored";
  }
}

TEST_F(PlayRulesTest, RotationFollowsTheDragScaledByFrameTime) {
  auto& tower = world.CreateObject("Tower");
  tower.AddComponent<Rotator>();
  world.Frame(kFrame);
  EXPECT_TRUE(world.GetInput().PointerLockRequested());
  auto dragFrame = [&](float pixels, double seconds, bool down = true) {
    engine::InputFrame in;
    in.pointerDown = down;
    in.moveX = pixels;
    world.GetInput().BeginFrame(in);
    world.Frame(seconds);
  };
  dragFrame(100, kFrame, false);  // no finger: no turn
  EXPECT_NEAR(engine::AngleBetween(tower.Rotation(), engine::Quat::Identity()), 0, 1e-4f);
  dragFrame(10, kFrame);  // right drag: −(1 × 150 × 1/60) = −2.5 degrees about up
  engine::Vec3 forward = tower.Forward();
  // AngleBetween gives only the size of a turn. The sign of forward.x, about -0.044, shows the
  // direction.
  EXPECT_NEAR(forward.x, -std::sin(2.5f * engine::kDegToRad), 1e-4f);
  // 1 × 150 × 2/60 = 5 degrees, which added to the earlier 2.5 makes 7.5.
  dragFrame(10, 2 * kFrame);  // the same movement at half the frame rate turns twice as far
  EXPECT_NEAR(engine::AngleBetween(tower.Rotation(), engine::Quat::Identity()), 7.5f, 1e-3f);
  // With the scale at 0 the scaled frame time is 0, so a 50 pixel drag, otherwise worth 12.5
  // degrees, turns nothing.
  world.GetTime().SetScale(0);
  dragFrame(50, kFrame);
  EXPECT_NEAR(engine::AngleBetween(tower.Rotation(), engine::Quat::Identity()), 7.5f, 1e-3f);
}

// The camera keeps its starting offset of 20 above the ball, so its goal drops to 10. At 0.03 it
// covers 0.3 of those 10 units and ends at 19.7. Factors outside 0 to 1 act like the nearer bound:
// 2 lands on the goal, -1 stays put.
TEST_F(PlayRulesTest, CameraClosesAFixedFractionPerFrameEvenWhenFrozen) {
  struct Case {
    float smooth;
    float expectedY;  // after one frame with the target moved down by 10
  } cases[] = {{0.03f, 20 - 0.3f}, {1, 10}, {2, 10}, {0, 20}, {-1, 20}};
  NoFixtureWorld();
  for (const Case& c : cases) {
    engine::World w;
    auto& ball = w.CreateObject("Ball");
    auto& cam = w.CreateObject("Camera");
    cam.SetPosition({0, 20, -10});
    auto& follow = cam.AddComponent<CameraFollow>();
    follow.target = ball;
    follow.smoothSpeed = c.smooth;
    // The offset is taken in this first frame, so the ball may move only afterwards.
    w.Frame(kFrame);
    ball.SetPosition({0, -10, 0});
    w.GetTime().SetScale(0);
    w.Frame(kFrame);
    EXPECT_NEAR(cam.Position().y, c.expectedY, 1e-4f) << c.smooth;
    EXPECT_NEAR(cam.Position().z, -10, 1e-4f);
  }
}

// Builds a silent clip whose name is what TakePlayed later reports, so two sounds registered under
// one name can be told apart.
engine::AudioClip Clip(const char* name) {
  auto c = std::make_shared<engine::AudioClipData>();
  c->name = name;
  c->samples.assign(4410, 0);
  return c;
}

TEST_F(PlayRulesTest, OneRegistryServesTheRunAndTheFirstOfTwoNamesPlays) {
  auto build = [](engine::World& w) {
    auto& reg = w.CreateObject("AudioManager").AddComponent<AudioManager>();
    reg.sounds.push_back({"bounce", Clip("bounce-1"), 1, 1, false, {}});
    reg.sounds.push_back({"bounce", Clip("bounce-2"), 1, 1, false, {}});
  };
  world.RegisterScene("GameScene", 1, build);
  world.LoadSceneNow("GameScene");
  world.Frame(kFrame);
  // Fetched before the reload, so the later pointer comparison proves that the original registry
  // survived and not a replacement.
  AudioManager* first = AudioManager::instance.Get();
  ASSERT_NE(first, nullptr);
  first->Play("bounce");
  first->Play("nothing");
  world.LoadScene("GameScene");
  world.Frame(kFrame);  // the reload builds a second registry
  world.Frame(kFrame);  // ...which removes itself at the end of its first frame
  EXPECT_EQ(AudioManager::instance.Get(), first);
  EXPECT_EQ(world.FindAll<AudioManager>().size(), 1u);
  // One entry proves three things: the first of the two equal names won, the unknown name played
  // nothing, and the reload added no sound.
  EXPECT_EQ(world.GetSystem<engine::AudioSystem>().TakePlayed(), (std::vector<std::string>{"bounce-1"}));
}

}  // namespace
}  // namespace helix
