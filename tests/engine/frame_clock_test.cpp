// The game host's fixed-frame clock: the window and the page run the world in whole frames of
// 1/60 s whatever the display does, so that the same input plays the same frames everywhere; and
// a fast replay's extra frames follow the first with the same pointer and no new travel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/app/GameHost.h"
#include "engine/scene/World.h"

namespace {

using engine::GameHost;

int Total(GameHost& host, const std::vector<double>& seconds) {
  int frames = 0;
  for (double s : seconds) frames += host.FramesDue(s);
  return frames;
}

TEST(FrameClock, WholeFramesForWhateverTheDisplayShows) {
  struct Case {
    const char* what;
    double seconds;  // between two shown frames
    int shown;
    int frames;      // game frames run over them
  };
  const Case cases[] = {
      {"60 Hz", 1.0 / 60, 600, 600},
      {"59.94 Hz: one a frame, never a dropped one", 1.0 / 59.94, 600, 600},
      {"60.5 Hz", 1.0 / 60.5, 600, 600},
      {"120 Hz: every other frame", 1.0 / 120, 600, 300},
      {"144 Hz", 1.0 / 144, 720, 300},
      {"30 Hz: two a frame", 1.0 / 30, 300, 600},
      {"50 Hz", 1.0 / 50, 500, 600},
  };
  for (const Case& c : cases) {
    GameHost host({}, {});
    EXPECT_NEAR(Total(host, std::vector<double>(static_cast<std::size_t>(c.shown), c.seconds)), c.frames, 1)
        << c.what;
  }
}

TEST(FrameClock, JitterAroundTheDisplaysRateCostsNoFrame) {
  GameHost host({}, {});
  for (int i = 0; i < 1000; ++i) {
    double wobble = (i % 3 - 1) * 0.0015;  // a late and an early vsync, a millisecond and a half
    ASSERT_EQ(host.FramesDue(1.0 / 60 + wobble), 1) << "frame " << i;
  }
}

TEST(FrameClock, AStallCatchesUpBoundedAndNonsenseRunsNothing) {
  GameHost host({}, {});
  EXPECT_EQ(host.FramesDue(0.5), 6);  // kMaxFrameSeconds' worth
  EXPECT_EQ(host.FramesDue(0), 0);
  EXPECT_EQ(host.FramesDue(-1), 0);
  EXPECT_EQ(host.FramesDue(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(host.FramesDue(std::numeric_limits<double>::infinity()), 6);
  EXPECT_EQ(host.FramesDue(1.0 / 60), 1);
}

TEST(FrameClock, AFastReplaysExtraFramesHoldThePointerWithoutNewTravel) {
  engine::GameDefinition game;
  game.startScene = "Empty";
  game.registerScenes = [](engine::World& w) { w.RegisterScene("Empty", 0, [](engine::World&) {}); };
  GameHost host(game, {});
  ASSERT_TRUE(host.Start());
  engine::World& world = host.GetWorld();
  world.GetTime().SetFramesPerTick(2);
  engine::InputFrame in;
  in.pointerDown = true;
  in.moveX = 30;
  in.backReleased = true;
  long long before = world.FrameNumber();
  host.Frame(in, GameHost::kFrameSeconds);
  EXPECT_EQ(world.FrameNumber(), before + 2);
  // The second frame's input: held still, nothing new.
  EXPECT_TRUE(world.GetInput().PointerHeld());
  EXPECT_FALSE(world.GetInput().PressBegan());
  EXPECT_EQ(world.GetInput().PointerDeltaX(), 0.0f);
  EXPECT_FALSE(world.GetInput().BackReleased());
  host.End();
}

}  // namespace
