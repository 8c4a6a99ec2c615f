// The play scene as the real builder makes it, driven frame by frame.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"
#include "gameplay/HelixManager.h"
#include "gameplay/Player.h"
#include "gameplay/Ring.h"
#include "scenes/Scenes.h"
#include "screens/GameManager.h"
#include "support/PlayScene.h"
#include "support/Recorder.h"

namespace helix {
namespace {

class GameSceneTest : public testing_support::SceneTest {
 protected:
  std::string Text(const char* name) {
    auto* o = world.FindByName(name);
    return o && o->GetComponent<engine::Label>() ? o->GetComponent<engine::Label>()->Text() : "?";
  }
  std::vector<engine::GameObject*> Rings() {
    std::vector<engine::GameObject*> out;
    for (Ring* r : world.FindAll<Ring>()) out.push_back(&r->Object());
    return out;
  }
  std::vector<std::string> Sounds() { return world.GetSystem<engine::AudioSystem>().TakePlayed(); }
  engine::GameObject& Ball() { return *world.FindWithTag("Player"); }
};

TEST_F(GameSceneTest, FirstLaunchShowsLevelOneAndBuildsSixRingsAndTheLast) {
  Load();
  Frames(1);
  EXPECT_EQ(Text("currentLevelText"), "1");
  EXPECT_EQ(Text("nextLevelText"), "2");
  EXPECT_EQ(Text("scoreText"), "0");
  EXPECT_EQ(world.FindFirst<HelixManager>()->numberOfRings, 6);
  auto rings = Rings();
  ASSERT_EQ(rings.size(), 7u);
  EXPECT_EQ(rings.front()->Name(), "TopRing");
  EXPECT_EQ(rings.back()->Name(), "LastRing");
  EXPECT_FLOAT_EQ(rings.back()->Position().y, -30);
  EXPECT_FALSE(world.FindByName("gameoverPannel")->ActiveInHierarchy());
  EXPECT_EQ(world.GetTime().Scale(), 1);
}

TEST_F(GameSceneTest, BallBouncesOnTheTopRingWithTheFixedSpeedAndSound) {
  Load();
  auto* body = Ball().GetComponent<engine::RigidBody>();
  ASSERT_NE(body, nullptr);
  float startX = Ball().Position().x, startZ = Ball().Position().z;
  bool bounced = testing_support::RunUntil(world, [&] { return body->Velocity().y > 5.9f; }, 120);
  ASSERT_TRUE(bounced);
  EXPECT_NEAR(body->Velocity().y, 6, 1e-3f);
  auto sounds = Sounds();
  std::erase(sounds, "music");  // the screen's music loop starts with the scene
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front(), "bounce");
  Frames(120);  // it keeps bouncing on the same spot: held to its vertical line
  EXPECT_GT(Ball().Position().y, 0);
  EXPECT_FLOAT_EQ(Ball().Position().x, startX);
  EXPECT_FLOAT_EQ(Ball().Position().z, startZ);
  EXPECT_FALSE(GameManager3::gameOver);
}

TEST_F(GameSceneTest, PassingTheRingsOneByOneStepsTheBarAndScore) {
  Load();
  Frames(1);
  world.GetTime().SetScale(0);  // hold the ball where the test puts it
  auto rings = Rings();
  const float expected[] = {16, 33, 50, 66, 83, 100};
  for (int i = 0; i < 6; ++i) {
    Ball().SetPosition({0, rings[static_cast<std::size_t>(i)]->Position().y - 0.1f, -2});
    Frames(2);  // the pass, then the labels of the next frame
    auto* bar = world.FindByName("gameProgressSlider")->GetComponent<engine::Slider>();
    EXPECT_EQ(bar->Value(), expected[i]) << "ring " << i;
    EXPECT_EQ(Text("scoreText"), std::to_string(i + 1));
  }
  EXPECT_EQ(Rings().size(), 1u);  // only the last ring is left
  auto sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "whoosh"), 6);
}

TEST_F(GameSceneTest, GameOverStoresTheScoreFreezesAndTheRetryStartsAfresh) {
  world.Prefs().SetInt("bestscore", 1);
  Load();
  Frames(1);
  GameManager3::instance->score = 3;
  GameManager3::gameOver = true;
  Frames(3);
  EXPECT_EQ(world.GetTime().Scale(), 0);
  EXPECT_TRUE(world.FindByName("gameoverPannel")->ActiveInHierarchy());
  EXPECT_EQ(Text("GameOverScoreText"), "3");
  EXPECT_EQ(Text("GameOverBestScoreText"), "3");
  EXPECT_EQ(world.Prefs().GetInt("score"), 3);
  EXPECT_EQ(world.Prefs().GetInt("bestscore"), 3);
  EXPECT_NE(world.Prefs().Saved().count("score"), 1u);  // not saved until a screen starts

  GameManager::instace->GameReStart();
  Frames(2);
  EXPECT_FALSE(GameManager3::gameOver);
  EXPECT_EQ(world.GetTime().Scale(), 1);
  EXPECT_FALSE(world.FindByName("gameoverPannel")->ActiveInHierarchy());
  EXPECT_EQ(world.Prefs().Saved().at("score"), 3);
  EXPECT_EQ(world.FindAll<AudioManager>().size(), 1u);  // the kept registry goes on serving
}

TEST_F(GameSceneTest, DragAcrossHalfTheScreenTurnsTheTowerHalfATurn) {
  Load();
  Frames(1);
  engine::GameObject& tower = world.FindFirst<HelixManager>()->Object();
  engine::Vec3 before = tower.Forward();
  for (int i = 0; i < 30; ++i) {  // 540 reference pixels in half a second, to the right
    engine::InputFrame in;
    in.pointerDown = true;
    in.moveX = 18;
    world.GetInput().BeginFrame(in);
    world.Frame(kFrame);
  }
  world.GetInput().BeginFrame(engine::InputFrame{});
  world.Frame(kFrame);
  EXPECT_NEAR(engine::Dot(before, tower.Forward()), -1, 1e-3f);
  // A short drag to the right carries the side of the tower facing the camera to the right, with
  // the finger.
  engine::Vec3 facing = tower.Rotation().Inverse() * engine::Vec3{0, 0, -1};
  for (int i = 0; i < 3; ++i) {
    engine::InputFrame in;
    in.pointerDown = true;
    in.moveX = 10;
    world.GetInput().BeginFrame(in);
    world.Frame(kFrame);
  }
  EXPECT_GT((tower.Rotation() * facing).x, 0.1f);
}

TEST_F(GameSceneTest, DeepTowersHoldLevelPlusFiveRings) {
  for (int level : {2, 50}) {
    GameManager3::ResetShared();
    Load(level);
    Frames(1);
    EXPECT_EQ(Rings().size(), static_cast<std::size_t>(level + 6)) << level;
    EXPECT_EQ(Text("currentLevelText"), std::to_string(level));
  }
}

// A backend with a back key of its own (the page: its back button and gesture) makes the back
// key work on a desktop platform as on Android, on both screens; without one it means nothing.
TEST_F(GameSceneTest, ABackendsOwnBackKeyWorksAsAPhonesOnBothScreens) {
  auto back = [&] {
    engine::InputFrame frame;
    frame.backReleased = true;
    world.GetInput().BeginFrame(frame);
    world.Frame(kFrame);
    world.GetInput().BeginFrame({});
    world.Frame(kFrame);
  };
  auto shown = [&](const char* name) {
    engine::GameObject* o = world.FindByName(name);
    return o && o->ActiveSelf();
  };
  for (bool hasBackKey : {false, true}) {
    world.GetPlatform().SetBackKey(hasBackKey);
    EXPECT_EQ(world.GetPlatform().HasBackKey(), hasBackKey);
    Load();
    Frames(2);
    back();
    EXPECT_EQ(shown("StopObj"), hasBackKey) << "pause, back key " << hasBackKey;
    ASSERT_TRUE(world.LoadSceneNow("MainScene"));
    Frames(2);
    back();
    EXPECT_EQ(shown("EscapeExitPannel"), hasBackKey) << "exit question, back key " << hasBackKey;
  }
}

}  // namespace
}  // namespace helix
