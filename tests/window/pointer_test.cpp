// The pointer as the X server delivers it: real mouse events (sent with xdotool) go through SDL
// and the window layer into a world whose tower turns with the drag.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Process.h"
#include "WindowFixture.h"
#include "engine/app/sdl/SdlEvents.h"
#include "gameplay/Rotator.h"

namespace testing_support {
namespace {

class PointerWindowTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!XdotoolInstalled())
      GTEST_SKIP() << "xdotool is not installed: the pointer tests need it";
    auto& tower = world_->CreateObject("Tower");
    tower.AddComponent<helix::Rotator>().rotationSpeed = kSpeed;
    tower_ = tower;
    SDL_GetWindowPosition(window_->Handle(), &left_, &top_);
    Frames(3);
  }

  // Sends mouse actions to the server, then lets them arrive.
  void Xdo(const std::string& args) {
    ProcessResult r = RunProcess({"/bin/sh", "-c", "xdotool " + args},
                                 {"DISPLAY=" + server_->Display()}, std::chrono::seconds(20));
    ASSERT_EQ(r.exitCode, 0) << "xdotool " << args << ": " << r.errors;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  std::string At(int x, int y) const {
    return std::to_string(left_ + x) + " " + std::to_string(top_ + y);
  }
  // Frames of exactly 1/60 s, each with the input SDL delivered since the one before.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      events_.Pump(window_->Frame(), window_->PixelRatio(), false);
      world_->GetInput().BeginFrame(events_.TakeInput());
      world_->Frame(1.0 / 60);
    }
  }
  float TurnedDegrees() {
    engine::GameObject* tower = tower_.Get();
    return engine::AngleBetween(tower->Rotation(), engine::Quat{});
  }

  static constexpr float kSpeed = 150;
  engine::SdlEvents events_;
  engine::ObjectRef tower_;
  int left_ = 0, top_ = 0;
};

TEST_F(PointerWindowTest, AClickAfterAHoverDoesNotTurnTheTower) {
  Xdo("mousemove " + At(100, 480));
  Frames(2);
  // The hover and the press arrive in the same frame: the hover's travel must not count.
  Xdo("mousemove " + At(420, 480) + " mousedown 1");
  Frames(1);
  Xdo("mouseup 1");
  Frames(3);
  EXPECT_NEAR(TurnedDegrees(), 0, 0.01) << "a click without a drag turned the tower";
}

TEST_F(PointerWindowTest, ADragTurnsTheTowerByWhatItAsksFor) {
  Xdo("mousemove " + At(100, 480));
  Frames(2);
  Xdo("mousedown 1");
  Frames(1);
  Xdo("mousemove " + At(190, 480));  // 90 window pixels: 180 of the 1080-wide frame
  Frames(1);
  Xdo("mouseup 1");
  Frames(3);
  // 180 px × 0.1 units × 150 degrees per unit-second × 1/60 s.
  EXPECT_NEAR(TurnedDegrees(), 180 * 0.1f * kSpeed / 60, 0.5f);
}

}  // namespace
}  // namespace testing_support
