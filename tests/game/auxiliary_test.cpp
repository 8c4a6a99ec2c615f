// The auxiliary components on small hand-built worlds: the tilt mover, the bonus pickup and the
// stage map with its stage select.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "auxiliary/Acceleration.h"
#include "auxiliary/DoubleScore.h"
#include "auxiliary/MapCtrl.h"
#include "auxiliary/StageControll.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "gameplay/GameManager3.h"
#include "scenes/Scenes.h"

namespace helix {
namespace {

// Each test builds its own World in code and runs frames so that the components start, then feeds
// input or calls their methods directly and reads the outcome from positions, labels, prefs and
// the log. Pickup and Stages wire up the object sets that several tests share. A scene load asked
// for by a button waits for the next frame, so the prefs are checked before that frame and the
// scene name after it. Prefs and time belong to the World and start fresh with it, while the
// GameManager3 flags and MapCtrl::instance are static and outlive it.
constexpr double kFrame = 1.0 / 60;

// Compares axis by axis with an absolute tolerance of 1e-4. The hair case below starts at y =
// 1e-6, which this cannot tell from 0, so there only the z value shows which rule applied.
void Near(engine::Vec3 got, engine::Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(AccelerationTest, TiltStepMovesAndSpinsByTheClampedTiltTimesTheFrame) {
  // The expected numbers follow from a 0.02 s step at 10 units and 100 degrees per second of full
  // tilt: (0, 1) moves y by 1 * 10 * 0.02 = 0.2 and spins 1 * 100 * 0.02 = 2 degrees. (3, 4) has
  // length 5 and is cut to length 1, so it moves by (0.12, 0.16). In the frozen row z still drops
  // from 5 to 0: that rule does not depend on time.
  struct Case {
    const char* name;
    engine::Vec3 tilt;
    engine::Vec3 start;
    float timeScale;
    engine::Vec3 end;
    engine::Vec3 spinDegrees;  // about the world axes, z then x then y
  } cases[] = {
      {"flat device", {0, 0, -1}, {1, 2, 3}, 1, {1, 2, 0}, {0, 0, 0}},
      {"(0, 1) is used as it is", {0, 1, 0}, {0, 1, 0}, 1, {0, 1.2f, 0}, {0, 2, 0}},
      {"(3, 4) is scaled to (0.6, 0.8)", {3, 4, 0}, {0, 1, 0}, 1, {0.12f, 1.16f, 0}, {1.2f, 1.6f, 0}},
      {"z is kept on the line y = 0", {0, 0, 0}, {4, 0, 2}, 1, {4, 0, 2}, {0, 0, 0}},
      {"z is forced off it even for a hair", {0, 0, 0}, {4, 1e-6f, 2}, 1, {4, 1e-6f, 0}, {0, 0, 0}},
      {"frozen time moves and spins nothing", {1, 0, 0}, {0, 1, 5}, 0, {0, 1, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    engine::World w;
    w.GetTime().SetScale(c.timeScale);
    auto& cube = w.CreateObject("Cube");
    cube.SetPosition(c.start);
    cube.AddComponent<Acceleration>();
    w.Frame(kFrame);  // start step; the tilt is still 0 and time runs: only the z rule acts
    // The start frame has already set z to 0 in the rows off y = 0. Without putting the cube back,
    // the measured frame would find z at 0 and prove nothing about the rule.
    cube.SetPosition(c.start);
    engine::InputFrame in;
    in.tilt = c.tilt;
    w.GetInput().BeginFrame(in);
    w.Frame(0.02);
    Near(cube.Position(), c.end, c.name);
    engine::Quat want = engine::Quat::Euler(c.spinDegrees);
    // The angle between the rotations is compared, not their components, because q and -q stand
    // for the same rotation.
    EXPECT_NEAR(engine::AngleBetween(cube.Rotation(), want), 0, 1e-3f) << c.name;
  }
}

TEST(AccelerationTest, EveryTouchOfTheGoalLogsShowsTheClearPanelAndFreezesTime) {
  engine::World w;
  auto& cube = w.CreateObject("Cube");
  auto& mover = cube.AddComponent<Acceleration>();
  auto& clear = w.CreateObject("GameClear");
  clear.SetActive(false);
  mover.GameClear = clear;
  auto& goal = w.CreateObject("Goal");
  goal.SetTag("finish");
  auto& wall = w.CreateObject("Wall");
  w.Frame(kFrame);

  mover.OnContactBegin(wall);
  EXPECT_FALSE(clear.ActiveSelf());
  EXPECT_EQ(w.GetTime().Scale(), 1);
  for (int touch = 1; touch <= 2; ++touch) {
    // Undoes the first touch, so the second pass succeeds only if the mover acts again. A mover
    // that ignored later contacts would fail here.
    clear.SetActive(false);
    w.GetTime().SetScale(1);
    mover.OnContactBegin(goal);
    EXPECT_TRUE(clear.ActiveSelf()) << "touch " << touch;
    EXPECT_EQ(w.GetTime().Scale(), 0) << "touch " << touch;
    // Lines match on level and text together, so the count must grow by exactly one per touch, and
    // the wall must have added none.
    long lines = std::count(w.GetLog().Lines().begin(), w.GetLog().Lines().end(),
                            engine::LogLine{engine::LogLevel::kInfo, "GameOver"});
    EXPECT_EQ(lines, touch);
  }
}

/// A pickup as the play scene places it: the trigger and component on a root, the gem below.
struct Pickup {
  explicit Pickup(engine::World& w, bool templateBursts = false) {
    // The batch stays open until the constructor returns, so Aura and DoubleScoreObj are assigned
    // before it closes.
    engine::World::Batch batch(w);
    auto& auraObj = w.CreateTemplate("Aura");
    aura = &auraObj.AddComponent<engine::ParticleSystem>();
    // Decides whether a copy starts by itself. With false, any play count on a copy would come
    // from a play command; with true, the copy bursts on creation.
    aura->playOnCreate = templateBursts;
    root = &w.CreateObject("DoubleScore");
    root->SetPosition({0, -5, 0});
    auto& trigger = root->AddComponent<engine::SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.5f;
    gem = &w.CreateObject("DoubleScoreObj", root);
    // The gem stands 0.25 above the root, at y = -4.75 in the world, so a copy placed at the root
    // would miss it by far more than Near allows.
    gem->SetLocalPosition({0, 0.25f, 0});
    renderer = &gem->AddComponent<engine::MeshRenderer>();
    effect = &root->AddComponent<DoubleScore>();
    effect->Aura = *aura;
    effect->DoubleScoreObj = *gem;
  }
  engine::ParticleSystem* aura;
  engine::GameObject* root;
  engine::GameObject* gem;
  engine::MeshRenderer* renderer;
  DoubleScore* effect;
};

TEST(DoubleScoreTest, OnlyTheBallLeavesACopyOnTheGemAndHidesItAndOnlyTheTemplateIsPlayed) {
  // The flags are static and read at the end of this test, so values left by an earlier one must
  // not leak in.
  GameManager3::ResetShared();
  engine::World w;
  Pickup p(w);
  auto& ball = w.CreateObject("Ball");
  ball.SetTag("Player");
  auto& other = w.CreateObject("Ring");
  other.SetTag("Untagged");
  w.Frame(kFrame);

  p.effect->OnTriggerEnter(other);
  EXPECT_TRUE(p.gem->Children().empty());
  EXPECT_TRUE(p.renderer->Enabled());
  EXPECT_EQ(p.aura->PlayCount(), 0);

  // The second entry adds another child and another play of the template although the renderer is
  // already off: the component does not remember that it has been taken.
  for (int entry = 1; entry <= 2; ++entry) {
    p.effect->OnTriggerEnter(ball);
    ASSERT_EQ(p.gem->Children().size(), static_cast<std::size_t>(entry));
    engine::GameObject* copy = p.gem->Children().back();
    EXPECT_TRUE(copy->IsCopy());
    Near(copy->Position(), p.gem->Position(), "the copy sits on the gem");
    EXPECT_EQ(copy->GetComponent<engine::ParticleSystem>()->PlayCount(), 0) << "no play command";
    EXPECT_TRUE(copy->GetComponent<engine::ParticleSystem>()->Particles().empty())
        << "the template's own burst stays with it";
    EXPECT_EQ(p.aura->PlayCount(), entry) << "the template is told to play";
    EXPECT_FALSE(p.renderer->Enabled());
    // Only the renderer is switched off. Deactivating the gem would also take its children, the
    // copies, out of the active hierarchy.
    EXPECT_TRUE(p.gem->ActiveSelf());
  }
  // The copies follow the gem.
  p.root->SetPosition({3, 0, 0});
  // Both should now be at (3, 0.25, 0). A copy not parented to the gem would have stayed at y =
  // -4.75.
  Near(p.gem->Children()[0]->Position(), p.gem->Position(), "after the gem moved");
  EXPECT_EQ(GameManager3::gameOver, false);
  EXPECT_EQ(GameManager3::levelCompleted, false);
  EXPECT_TRUE(w.Prefs().Current().empty());
}

TEST(DoubleScoreTest, AFallingBallPassesThroughTheGemUnslowedAndBurstsIt) {
  engine::World w;
  Pickup p(w, /*templateBursts=*/true);
  auto& ball = w.CreateObject("Ball");
  ball.SetTag("Player");
  ball.SetPosition({0, 0, 0});
  auto& body = ball.AddComponent<engine::RigidBody>();
  ball.AddComponent<engine::SphereCollider>().radius = 0.3f;
  std::vector<float> speeds;
  // 90 frames are 1.5 s. The ball (radius 0.3) first touches the trigger (radius 0.5, centre at y
  // = -5) when its own centre is at y = -4.2, and it must end below -10, so the run covers the
  // approach, the passage and the fall beyond.
  for (int i = 0; i < 90; ++i) {
    w.Frame(kFrame);
    speeds.push_back(body.Velocity().y);
  }
  ASSERT_EQ(p.gem->Children().size(), 1u) << "entered once";
  EXPECT_GT(p.gem->Children()[0]->GetComponent<engine::ParticleSystem>()->PlayCount(), 0)
      << "a copy of a bursting template bursts by itself";
  EXPECT_LT(ball.Position().y, -10) << "fell on through the gem";
  // The downward velocity is negative and grows in size, so no value may exceed the one before by
  // more than 1e-4. A contact that held the ball back would raise one, and the message gives its
  // frame.
  for (std::size_t i = 1; i < speeds.size(); ++i) EXPECT_LE(speeds[i], speeds[i - 1] + 1e-4f) << i;
}

/// The stage scene in miniature: both components, the map's entries and the labels.
struct Stages {
  // Entries start hidden, so one found active later was shown by MapCtrl. The objects belong to
  // the World; this struct only points into it and may go out of scope first, as it does in the
  // scene builder of the button test.
  explicit Stages(engine::World& w, std::size_t entries) {
    engine::World::Batch batch(w);
    map = &w.CreateObject("MapCtrl").AddComponent<MapCtrl>();
    for (std::size_t i = 0; i < entries; ++i) {
      auto& entry = w.CreateObject("stageMap" + std::to_string(i));
      entry.SetActive(false);
      map->stageMap.emplace_back(entry);
    }
    mapCounter = &w.CreateObject("playerStageText").AddComponent<engine::Label>();
    level = &w.CreateObject("StageNumberText").AddComponent<engine::Label>();
    map->playerStageText = *mapCounter;
    map->StageNumberText = *level;
    select = &w.CreateObject("StageControll").AddComponent<StageControll>();
    selectCounter = &w.CreateObject("playerStageText@StagePannel").AddComponent<engine::Label>();
    select->playerStageText = *selectCounter;
  }
  MapCtrl* map;
  engine::Label* mapCounter;
  engine::Label* level;
  StageControll* select;
  engine::Label* selectCounter;
};

// The scenes are empty because the tests look only at the name of the scene they reach.
void RegisterStageWorld(engine::World& w) {
  w.RegisterScene("MainScene", 0, [](engine::World&) {});
  w.RegisterScene("GameScene", 1, [](engine::World&) {});
}

TEST(StageTest, TheSavedCounterPicksTheMapEntryAndFillsBothLabels) {
  // An unwritten key reads as 0. With eight entries the indices 0 to 7 have a map; 8 and -1 show
  // no entry, yet the labels still print them unchanged.
  struct Case {
    std::optional<std::int32_t> stored;
    int shown;  // the entry shown, -1 for none
    const char* text;
  } cases[] = {{std::nullopt, 0, "0"}, {3, 3, "3"}, {7, 7, "7"}, {8, -1, "8"}, {-1, -1, "-1"}};
  for (const Case& c : cases) {
    engine::World w;
    if (c.stored) w.Prefs().SetInt("playerStage", *c.stored);
    Stages s(w, 8);
    w.Frame(kFrame);
    SCOPED_TRACE(c.text);
    for (std::size_t i = 0; i < 8; ++i)
      EXPECT_EQ(s.map->stageMap[i]->ActiveSelf(), static_cast<int>(i) == c.shown) << i;
    EXPECT_EQ(s.mapCounter->Text(), c.text);
    EXPECT_EQ(s.selectCounter->Text(), c.text);
    EXPECT_EQ(s.level->Text(), std::string("LEVEL : ") + c.text);
    EXPECT_EQ(s.map->StageNumber, s.map->playerStage);
    EXPECT_EQ(MapCtrl::instance.Get(), s.map);
  }
}

// The game's own stage scene: the badge the ring marks carries the number that the "LEVEL : "
// label and both counter labels show, whatever the counter.
TEST(StageTest, TheRingedBadgeOfTheRealMapReadsTheCounter) {
  for (int stage : {0, 3, 7}) {
    SCOPED_TRACE(stage);
    // Static state left by the previous counter's world would otherwise carry over into this one.
    ResetSharedState();
    engine::World w;
    w.GetResources().SetFolder(HELIX_SOURCE_DIR "/resources");
    w.Prefs().SetInt("playerStage", stage);
    RegisterScenes(w);
    ASSERT_TRUE(w.LoadSceneNow("StageScene"));
    w.Frame(kFrame);
    w.Frame(kFrame);
    // A missing object, or one without a label, gives "(none)", so the comparison fails with a
    // readable value instead of following a null pointer.
    auto text = [&](const char* name) {
      engine::GameObject* o = w.FindByName(name);
      return o && o->GetComponent<engine::Label>() ? o->GetComponent<engine::Label>()->Text()
                                                   : std::string("(none)");
    };
    // The shown ring, and the badge label standing at its centre.
    const engine::Image* ring = nullptr;
    // rfind at position 0 can match only the start of the name, which makes this a prefix test.
    // The loop does not stop at the first hit, so a second active entry is noticed.
    for (engine::GameObject* o : w.Objects())
      if (o->Name().rfind("stageMap", 0) == 0 && o->ActiveInHierarchy()) {
        EXPECT_EQ(ring, nullptr) << "two stages marked";
        ring = o->GetComponent<engine::Image>();
      }
    ASSERT_NE(ring, nullptr);
    std::string badge = "(none)";
    // The badge is found by position, its centre less than 1 away from the ring's on both axes,
    // and not by the index in its name. A ring standing around the wrong badge is therefore
    // caught.
    for (engine::GameObject* o : w.Objects())
      if (auto* label = o->GetComponent<engine::Label>();
          label && o->Name().rfind("StageBadgeText", 0) == 0 &&
          std::abs(label->rect.CenterX() - ring->rect.CenterX()) < 1 &&
          std::abs(label->rect.CenterY() - ring->rect.CenterY()) < 1)
        badge = label->Text();
    EXPECT_EQ(badge, std::to_string(stage));
    EXPECT_EQ(text("StageNumberText"), "LEVEL : " + std::to_string(stage));
    EXPECT_EQ(text("playerStageText"), std::to_string(stage));
    EXPECT_EQ(text("playerStageText@StagePannel"), std::to_string(stage));
  }
}

TEST(StageTest, BothMapButtonsAdvanceTheStoredCounterAndLeave) {
  engine::World w;
  RegisterStageWorld(w);
  w.RegisterScene("StageScene", 2, [](engine::World& world) { Stages s(world, 8); });
  for (int visit = 1; visit <= 2; ++visit) {
    w.LoadSceneNow("StageScene");
    w.Frame(kFrame);
    w.FindFirst<MapCtrl>()->NextStageButton();
    // From an unwritten counter the first visit stores 1 and the second 2; the menu button below
    // makes it 3. The value passes from one scene load to the next through the prefs.
    EXPECT_EQ(w.Prefs().GetInt("playerStage"), visit) << "written before the load";
    w.Frame(kFrame);
    EXPECT_EQ(w.SceneName(), "GameScene");
  }
  w.LoadSceneNow("StageScene");
  w.Frame(kFrame);
  w.FindFirst<MapCtrl>()->MenuButton();
  // The load was asked for first; the write after it still lands before the frame ends.
  EXPECT_EQ(w.SceneName(), "StageScene");
  EXPECT_EQ(w.Prefs().GetInt("playerStage"), 3);
  w.Frame(kFrame);
  EXPECT_EQ(w.SceneName(), "MainScene");
  EXPECT_EQ(w.Prefs().GetInt("playerStage"), 3);
  EXPECT_TRUE(w.Prefs().Saved().empty()) << "neither component saves";
}

TEST(StageTest, TheHighestCounterStaysRatherThanOverflow) {
  engine::World w;
  RegisterStageWorld(w);
  w.Prefs().SetInt("playerStage", std::numeric_limits<std::int32_t>::max());
  Stages s(w, 8);
  w.Frame(kFrame);
  // Adding one to the largest 32-bit value would overflow a signed integer, which is undefined in
  // C++, so the counter has to stay put.
  s.map->NextStageButton();
  EXPECT_EQ(w.Prefs().GetInt("playerStage"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(NextStageCounter(-1), 0);
  EXPECT_EQ(NextStageCounter(41), 42);
}

TEST(StageTest, BothStartButtonsLoadThePlayScene) {
  // Both handlers have the same signature, so one list of member pointers takes them through
  // identical steps, each in a fresh world.
  for (auto op : {&StageControll::GameStartButton, &StageControll::Stage1}) {
    engine::World w;
    RegisterStageWorld(w);
    w.LoadSceneNow("MainScene");
    Stages s(w, 8);
    w.Frame(kFrame);
    (s.select->*op)();
    w.Frame(kFrame);
    EXPECT_EQ(w.SceneName(), "GameScene");
    EXPECT_TRUE(w.Prefs().Current().empty()) << "the stage select writes nothing";
  }
}

}  // namespace
}  // namespace helix
