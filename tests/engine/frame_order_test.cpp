// What the frame promises about order and state: systems hear of each step in their phase
// whatever order they were made in, the game host makes the engine's systems in that order, and
// the world is locked while a frame runs.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/app/GameHost.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "engine/services/Ads.h"
#include "engine/services/GamesServices.h"
#include "engine/services/ServiceScreens.h"
#include "engine/ui/MotionSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

std::vector<std::string> heard;

// Systems of the tests' own, one per phase they claim, saying which steps reach them.
template <SystemPhase P, char Name>
class Hears : public System {
 public:
  static constexpr SystemPhase kPhase = P;
  explicit Hears(World&) {}
  void OnEvents(World&) override { heard.push_back(std::string("events ") + Name); }
  void OnFixedStep(World&, double) override { heard.push_back(std::string("fixed ") + Name); }
  void OnFrameEnd(World& world) override {
    heard.push_back(std::string("end ") + Name);
    // One made in the middle of a step joins from the next step on.
    if (Name == 'b') world.GetSystem<Hears<SystemPhase::kServiceScreens, 'z'>>();
  }
  void OnSceneUnload(World&) override { heard.push_back(std::string("unload ") + Name); }
};

TEST(FrameOrderTest, SystemsHearOfEachStepInTheirPhaseNotInTheOrderTheyWereMade) {
  heard.clear();
  World world;
  world.RegisterScene("Scene", 0, [](World&) {});
  // Made last phase first.
  world.GetSystem<Hears<SystemPhase::kOther, 'c'>>();
  world.GetSystem<Hears<SystemPhase::kPhysics, 'b'>>();
  world.GetSystem<Hears<SystemPhase::kInterface, 'a'>>();
  world.Frame(Time::kFixedStep);
  EXPECT_EQ(heard, (std::vector<std::string>{"events a", "events b", "events c", "fixed a",
                                             "fixed b", "fixed c", "end a", "end b", "end c"}));
  heard.clear();
  world.LoadSceneNow("Scene");
  EXPECT_EQ(heard, (std::vector<std::string>{"unload z", "unload a", "unload b", "unload c"}))
      << "the system made during the last frame's end is in its place by the next step";
}

TEST(FrameOrderTest, TheHostMakesTheEnginesSystemsWithTheWorldInTheirDocumentedOrder) {
  GameDefinition game;
  game.startScene = "Scene";
  game.registerScenes = [](World& w) { w.RegisterScene("Scene", 0, [](World&) {}); };
  GameHostOptions options;
  options.echo = LogEcho::kNone;
  GameHost host(game, options);
  ASSERT_TRUE(host.Start());
  std::vector<std::string> made;
  for (const System* s : host.GetWorld().Systems()) made.push_back(typeid(*s).name());
  EXPECT_EQ(made,
            (std::vector<std::string>{typeid(ServiceScreens).name(), typeid(UiSystem).name(),
                                      typeid(GamesServices).name(), typeid(MotionSystem).name(),
                                      typeid(PhysicsWorld).name(), typeid(AudioSystem).name(),
                                      typeid(AdSystem).name()}));
}

// A component that asks, from its per-frame step, for a load at once and then goes on.
class LoadsAtOnce : public ComponentOf<LoadsAtOnce> {
 public:
  void OnFrame() override {
    GetWorld().LoadSceneNow("Next");
    finished = true;
  }
  static inline bool finished = false;
};

class RunsAFrame : public ComponentOf<RunsAFrame> {
 public:
  void OnFrame() override { GetWorld().Frame(Time::kFixedStep); }
};

class WorldLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    world.GetLog().SetEcho(false);
    world.RegisterScene("First", 0,
                        [](World& w) { w.CreateObject("Asker").AddComponent<LoadsAtOnce>(); });
    world.RegisterScene("Next", 1, [](World& w) { w.CreateObject("Arrived"); });
    world.RegisterScene("Nested", 2,
                        [](World& w) { w.CreateObject("Runner").AddComponent<RunsAFrame>(); });
  }
  World world;
};

TEST_F(WorldLockTest, ALoadAtOnceFromInsideAFrameIsRefusedOrWaitsForTheFrameToEnd) {
  LoadsAtOnce::finished = false;
  ASSERT_TRUE(world.LoadSceneNow("First")) << "outside a frame a load at once is at once";
  EXPECT_FALSE(world.InFrame());
  // A debug build stops at the misuse; a release build loads at the frame's end, as LoadScene
  // does, and the operation that asked runs to its end first.
  EXPECT_DEBUG_DEATH(world.Frame(Time::kFixedStep),
                     "LoadSceneNow during a frame would free its caller");
#ifdef NDEBUG
  EXPECT_TRUE(LoadsAtOnce::finished);
  EXPECT_EQ(world.SceneName(), "Next");
  EXPECT_NE(world.FindByName("Arrived"), nullptr);
  EXPECT_FALSE(world.InFrame());
#endif
}

TEST_F(WorldLockTest, AFrameRunFromInsideAFrameStopsTheProgram) {
  ASSERT_TRUE(world.LoadSceneNow("Nested"));
  EXPECT_DEATH(world.Frame(Time::kFixedStep), "World::Frame called from inside a frame");
}

}  // namespace
}  // namespace engine
