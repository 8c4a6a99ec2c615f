// The desktop's back key as the X server delivers it: Escape and the mouse's back button (sent
// with xdotool) reach the game through the window as a phone's back key does: on the game screen
// they open and close the pause panel, on the menu the exit question, and they never quit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "Process.h"
#include "WindowFixture.h"
#include "engine/app/GameHost.h"
#include "engine/app/sdl/GameWindow.h"

namespace testing_support {
namespace {

class BackKeyWindowTest : public HostedWindowTest {
 protected:
  void SetUp() override {
    HostedWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!XdotoolInstalled())
      GTEST_SKIP() << "xdotool is not installed: the back key tests need it";
  }

  void Launch(const std::string& scene) {
    engine::GameHostOptions o;
    o.scene = scene;
    o.echo = engine::LogEcho::kErrors;
    o.resources = GameResources();
    StartGame(std::move(o), TestWindowOptions(270, 480));
    if (HasFatalFailure()) return;
    Steps(5);
  }
  // Interactive frames, each taking what the X server delivered since the one before.
  bool Steps(int n) {
    for (int i = 0; i < n; ++i)
      if (!window_->Step()) return false;
    return true;
  }
  void Xdo(const std::string& args) {
    ProcessResult r = RunProcess({"/bin/sh", "-c", "xdotool " + args},
                                 {"DISPLAY=" + server_->Display()}, std::chrono::seconds(20));
    ASSERT_EQ(r.exitCode, 0) << "xdotool " << args << ": " << r.errors;
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
  }
  // Frames until `name` is shown (or hidden) as wanted, for at most two seconds: a loaded X
  // server delivers an event some frames late. False when the game ended.
  bool StepsUntil(const char* name, bool shown) {
    auto start = std::chrono::steady_clock::now();
    while (Shown(name) != shown &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
      if (!window_->Step()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  bool Shown(const char* name) {
    engine::GameObject* o = host_->GetWorld().FindByName(name);
    return o && o->ActiveInHierarchy();
  }
  void Focus() {
    SDL_Window* w = window_->Window().Handle();
    int x = 0, y = 0;
    SDL_GetWindowPosition(w, &x, &y);
    Xdo("mousemove " + std::to_string(x + 135) + " " + std::to_string(y + 240));
    SDL_RaiseWindow(w);
    Steps(3);
  }
};

TEST_F(BackKeyWindowTest, EscapeAndTheMouseBackButtonWorkTheGameScreenAsAPhonesBackKey) {
  Launch("GameScene");
  Focus();
  ASSERT_FALSE(Shown("StopObj"));
  Xdo("key Escape");
  ASSERT_TRUE(StepsUntil("StopObj", true));
  EXPECT_TRUE(Shown("StopObj")) << "Escape did not open the pause panel";
  EXPECT_EQ(host_->GetWorld().GetTime().Scale(), 0);
  Xdo("click 8");  // the X server's button 8: the mouse's back button
  ASSERT_TRUE(StepsUntil("StopObj", false));
  EXPECT_FALSE(Shown("StopObj")) << "the mouse's back button did not close the pause panel";
  EXPECT_EQ(host_->GetWorld().GetTime().Scale(), 1);
}

TEST_F(BackKeyWindowTest, OnTheMenuTheBackKeyAsksBeforeLeavingAndNeverQuits) {
  Launch("MainScene");
  Focus();
  Xdo("key Escape");
  EXPECT_TRUE(StepsUntil("EscapeExitPannel", true)) << "the game ended on a back key";
  EXPECT_TRUE(Shown("EscapeExitPannel"));
  Xdo("key Escape");
  EXPECT_TRUE(StepsUntil("EscapeExitPannel", false)) << "the game ended on a back key";
  EXPECT_TRUE(Steps(3)) << "the game ended on a back key";
  EXPECT_FALSE(Shown("EscapeExitPannel"));
  EXPECT_FALSE(host_->GetWorld().GetPlatform().QuitRequested());
}

}  // namespace
}  // namespace testing_support
