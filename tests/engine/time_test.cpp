#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "support/Recorder.h"

namespace engine {
namespace {

TEST(TimeTest, FixedStepsFollowScaledTime) {
  struct Case {
    float scale;
    double frameSeconds;
    int frames;
    int expectedSteps;
  } cases[] = {
      {1, 1.0 / 60, 60, 50},   // one second at 60 fps: 50 steps of 0.02 s
      {1, 1.0 / 30, 30, 50},   // the same second at 30 fps
      {0.5f, 1.0 / 60, 60, 25},
      {0, 1.0 / 60, 600, 0},   // a frozen world never steps
      {1, 0.02, 3, 3},         // frames of exactly one step do not lose one to rounding
      {1, 1.0, 1, 5},          // a one-second hitch catches up a bounded 0.1 s only
  };
  for (const Case& c : cases) {
    Time t;
    t.SetScale(c.scale);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) steps += t.BeginFrame(c.frameSeconds);
    EXPECT_EQ(steps, c.expectedSteps) << "scale " << c.scale << " frame " << c.frameSeconds;
  }
}

TEST(TimeTest, DeltaTimeIsScaledAndTheScaleCarriesAcrossLoads) {
  World world;
  world.RegisterScene("A", 0, [](World&) {});
  world.RegisterScene("B", 1, [](World&) {});
  world.LoadSceneNow("A");
  world.GetTime().SetScale(0);
  world.LoadScene("B");
  world.Frame(1.0 / 60);
  EXPECT_EQ(world.GetTime().DeltaTime(), 0.0f);
  EXPECT_EQ(world.SceneName(), "B");
  EXPECT_EQ(world.GetTime().Scale(), 0.0f);
  world.GetTime().SetScale(2);
  world.Frame(0.25);
  EXPECT_FLOAT_EQ(world.GetTime().DeltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(world.GetTime().UnscaledDeltaTime(), 0.25f);
}

TEST(RandomTest, SameSeedSameSequenceAndRangeIsHalfOpen) {
  Random a(42), b(42), c(43);
  bool differs = false;
  int seen[5] = {};
  for (int i = 0; i < 1000; ++i) {
    int x = a.Range(-2, 3);
    EXPECT_EQ(x, b.Range(-2, 3));
    if (x != c.Range(-2, 3)) differs = true;
    ASSERT_GE(x, -2);
    ASSERT_LT(x, 3);
    ++seen[x + 2];
  }
  EXPECT_TRUE(differs);
  for (int n : seen) EXPECT_GT(n, 100);  // every value turns up
  EXPECT_EQ(a.Range(7, 7), 7);
  EXPECT_EQ(a.Range(7, 3), 7);
}

}  // namespace
}  // namespace engine
