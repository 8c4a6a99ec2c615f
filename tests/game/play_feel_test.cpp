// The play scene's dressing, on the real scene: a passed ring breaks into pieces that fly out
// and fade while the ring itself goes as the rules say, bounces leave fading marks, the bounce
// rises in pitch after a fall through rings, and each level takes its palette.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"
#include "gameplay/Ring.h"
#include "scenes/Effects.h"
#include "scenes/MenuTower.h"
#include "scenes/Palettes.h"
#include "scenes/Scenes.h"
#include "scenes/SoundFeel.h"
#include "support/PlayScene.h"

namespace helix {
namespace {

class PlayFeelTest : public testing_support::SceneTest {
 protected:
  std::vector<ShardFlight*> Pieces() { return world.FindAll<ShardFlight>(); }
  float BouncePitch() {
    for (Sound& s : AudioManager::instance->sounds)
      if (s.name == "bounce") return s.source->pitch;
    return 0;
  }
};

TEST_F(PlayFeelTest, APassedRingGoesAndLeavesPiecesThatFlyOutAndFade) {
  Load();
  Frames(1);
  std::vector<Ring*> rings = world.FindAll<Ring>();
  ASSERT_FALSE(rings.empty());
  engine::GameObject& top = rings.front()->Object();
  engine::ObjectRef topRef = top;
  std::size_t segments = top.Children().size();
  // The tower rises past the ball: the top ring is passed by the rules in the next frame.
  engine::GameObject* tower = world.FindByName("HelixManager");
  tower->SetPosition({0, 3.2f, 0});
  Frames(1);
  EXPECT_FALSE(topRef.Get()) << "the passed ring is still there";
  EXPECT_EQ(GameManager3::instance->score, 1);
  std::vector<ShardFlight*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), segments) << "one piece a segment";
  for (ShardFlight* p : pieces) {
    EXPECT_EQ(p->Object().GetComponent<engine::Collider>(), nullptr) << "a piece can be touched";
    EXPECT_EQ(p->Object().GetComponent<Ring>(), nullptr);
  }
  engine::ObjectRef first = pieces.front()->Object();
  auto distance = [&] {
    engine::Vec3 p = first->Position() - tower->Position();
    return std::sqrt(p.x * p.x + p.z * p.z);
  };
  float start = distance();
  Frames(15);  // a quarter of a second: further out and fading
  ASSERT_TRUE(first.Get());
  EXPECT_GT(distance(), start + 1.0f);
  const engine::Material* look = first->GetComponent<engine::MeshRenderer>()->DrawnMaterial();
  ASSERT_NE(look, nullptr);
  EXPECT_LT(look->color.a, 0.9f);
  EXPECT_GT(look->color.a, 0.3f);
  Frames(20);  // past half a second: all gone
  EXPECT_TRUE(Pieces().empty());
  EXPECT_EQ(GameManager3::instance->score, 1) << "pieces counted as passed rings";
}

TEST_F(PlayFeelTest, AFastFallDrawsOneRibbonThroughTheBallsPathAndASlowOneNone) {
  Load();
  Frames(1);
  engine::GameObject* ball = world.FindByName("Player");
  auto* body = ball->GetComponent<engine::RigidBody>();
  auto* ribbon = world.FindFirst<engine::Ribbon>();
  ASSERT_NE(ribbon, nullptr);
  EXPECT_FALSE(ribbon->Enabled()) << "a ribbon before the ball falls fast";
  // Falling fast, well clear of the rings: the ribbon grows in along the path, head at the ball.
  ball->SetPosition({0, 40, -2});
  for (int i = 0; i < 20; ++i) {
    body->SetVelocity({0, -14, 0});
    Frames(1);
  }
  EXPECT_TRUE(ribbon->Enabled());
  EXPECT_NEAR(ribbon->color.a, 0.6f, 1e-3f);
  ASSERT_GE(ribbon->points.size(), 10u);
  EXPECT_NEAR(ribbon->points.front().y, ball->Position().y, 0.3f);
  for (std::size_t i = 1; i < ribbon->points.size(); ++i)
    EXPECT_GT(ribbon->points[i].y, ribbon->points[i - 1].y) << "the path runs back up the fall";
  // Slow again: it fades out over a few frames rather than vanishing at once.
  body->SetVelocity({0, 1, 0});
  Frames(2);
  EXPECT_TRUE(ribbon->Enabled());
  EXPECT_LT(ribbon->color.a, 0.6f);
  EXPECT_GT(ribbon->color.a, 0.2f);
  Frames(20);
  EXPECT_FALSE(ribbon->Enabled());
}

TEST_F(PlayFeelTest, ABounceLeavesAMarkOnTheSegmentThatFadesAway) {
  Load();
  engine::GameObject& ball = *world.FindWithTag("Player");
  auto* marks = ball.GetComponent<SplashMarks>();
  ASSERT_NE(marks, nullptr);
  // Until the first bounce.
  int frames = 0;
  auto markObjects = [&] {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : world.Objects())
      if (!o->IsRemoved() && o->IsCopy() && o->Name() == "SplashMark") out.push_back(o);
    return out;
  };
  while (markObjects().empty() && frames < 120) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(markObjects().size(), 1u) << "no mark after " << frames << " frames";
  engine::GameObject* mark = markObjects().front();
  ASSERT_NE(mark->Parent(), nullptr);
  EXPECT_NE(mark->Parent()->Parent()->GetComponent<Ring>(), nullptr) << "not on a ring's segment";
  EXPECT_NEAR(mark->Position().y, 0.25f, 0.1f) << "not on the top of the segment";
  engine::ObjectRef markRef = *mark;
  Frames(static_cast<int>((marks->holdSeconds + marks->fadeSeconds) * 60) + 2);
  EXPECT_FALSE(markRef.Get()) << "the mark outlived its fade";
}

TEST_F(PlayFeelTest, TheBounceRisesWithTheRingsOfOneFallAndComesBack) {
  Load();
  Frames(2);
  auto* feel = world.FindWithTag("Player")->GetComponent<SoundFeel>();
  ASSERT_NE(feel, nullptr);
  float calm = BouncePitch();
  EXPECT_NEAR(calm, 1.0f, feel->wobble + 1e-4f);
  // Three rings in one fall, as the rules count them.
  GameManager3::instance->numberOfPassedRings += 3;
  Frames(1);
  EXPECT_EQ(feel->RingsThisFall(), 3);
  EXPECT_NEAR(BouncePitch(), 1.0f + 3 * feel->risePerRing, feel->wobble + 1e-4f);
  // The next contact plays it and the fall count starts again.
  feel->OnContactBegin(*world.FindWithTag("Player"));
  EXPECT_EQ(feel->RingsThisFall(), 0);
  EXPECT_NEAR(BouncePitch(), 1.0f, feel->wobble + 1e-4f);
  // However long the fall, the pitch stays within reach.
  GameManager3::instance->numberOfPassedRings += 40;
  Frames(1);
  EXPECT_LE(BouncePitch(), 1.0f + feel->maxRise + feel->wobble + 1e-4f);
}

TEST_F(PlayFeelTest, EachLevelTakesItsPalette) {
  const auto& all = Palettes();
  ASSERT_GE(all.size(), 4u);
  struct Case {
    int level;
    std::size_t palette;
  };
  const Case cases[] = {{1, 0}, {2, 1}, {static_cast<int>(all.size()), all.size() - 1},
                        {static_cast<int>(all.size()) + 1, 0}, {0, all.size() - 1},
                        {-5, (all.size() * 10 - 6) % all.size()}};
  for (const Case& c : cases)
    EXPECT_EQ(&PaletteForLevel(c.level), &all[c.palette]) << "level " << c.level;

  Load(2);
  Frames(1);
  auto* camera = world.FindFirst<engine::Camera>();
  EXPECT_FLOAT_EQ(camera->background.r, all[1].skyTop.r);
  EXPECT_FLOAT_EQ(camera->backgroundBottom.g, all[1].skyBottom.g);
  bool sawSafe = false;
  for (engine::MeshRenderer* r : world.FindAll<engine::MeshRenderer>()) {
    const engine::Material* m = r->DrawnMaterial();
    if (!m || m->name.rfind("Safe", 0) != 0) continue;
    sawSafe = true;
    EXPECT_FLOAT_EQ(m->color.g, all[1].safe.g);
  }
  EXPECT_TRUE(sawSafe);
}

TEST_F(PlayFeelTest, APhoneBuzzesOnceWhenAnAttemptEnds) {
  struct Case {
    engine::RuntimePlatform platform;
    bool vibrator;  // a backend that can buzz (a page whose browser vibrates)
    bool gameOver, levelCompleted;
    std::vector<int> want;
  };
  const Case cases[] = {
      {engine::RuntimePlatform::kAndroid, false, true, false, {120}},
      {engine::RuntimePlatform::kAndroid, false, false, true, {40}},
      {engine::RuntimePlatform::kDesktop, false, true, false, {}},
      {engine::RuntimePlatform::kDesktop, false, false, true, {}},
      {engine::RuntimePlatform::kDesktop, true, true, false, {120}},
      {engine::RuntimePlatform::kDesktop, true, false, true, {40}},
  };
  int buzzed = 0;
  for (const Case& c : cases) {
    world.GetPlatform().SetRunning(c.platform);
    if (c.vibrator)
      world.GetPlatform().SetVibrator([](void* context, int ms) { *static_cast<int*>(context) += ms; }, &buzzed);
    else
      world.GetPlatform().SetVibrator(nullptr, nullptr);
    Load();
    Frames(2);
    world.GetPlatform().TakeVibrations();
    GameManager3::gameOver = c.gameOver;
    GameManager3::levelCompleted = c.levelCompleted;
    Frames(5);  // the flag stands for every one of them; the buzz comes once
    EXPECT_EQ(world.GetPlatform().TakeVibrations(), c.want)
        << (c.platform == engine::RuntimePlatform::kAndroid ? "android" : "desktop")
        << (c.vibrator ? " with a vibrator" : "") << (c.gameOver ? ", game over" : ", level complete");
  }
  EXPECT_EQ(buzzed, 160);  // the backend's vibrator felt both
}

TEST_F(PlayFeelTest, TheMenuTowerTurnsBehindTheMenuEvenWithTheWorldFrozen) {
  world.Prefs().SetInt("CurrentLevelIndex", 3);
  ASSERT_TRUE(world.LoadSceneNow("MainScene"));
  Frames(1);
  auto* spin = world.FindFirst<SlowSpin>();
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(spin->Object().IsCopy()) << "the picture is listed among the menu's own objects";
  // The play may leave the time scale at 0; the picture goes on turning.
  world.GetTime().SetScale(0);
  engine::Quat before = spin->Object().Rotation();
  Frames(60);
  EXPECT_NEAR(engine::AngleBetween(before, spin->Object().Rotation()), spin->degreesPerSecond, 0.5f);
  // The tower wears the palette of the level the play would start.
  bool sawSafe = false;
  for (engine::MeshRenderer* r : world.FindAll<engine::MeshRenderer>())
    if (r->sharedMaterial && r->sharedMaterial->name == "Safe") {
      sawSafe = true;
      EXPECT_FLOAT_EQ(r->sharedMaterial->color.b, PaletteForLevel(3).safe.b);
    }
  EXPECT_TRUE(sawSafe);
}

}  // namespace
}  // namespace helix
