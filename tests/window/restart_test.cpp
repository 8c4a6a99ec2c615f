// A language confirmed in the desktop window restarts the game as the confirmation promises: the
// choice is saved, the program ends in good order and starts again with the same options (real
// clicks through the X server, sent with xdotool), and the new start shows the new language.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Process.h"
#include "WindowFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Widgets.h"
#include "tests/support/TempFolder.h"
#include "tools/sim/Runner.h"

namespace testing_support {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class RestartTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!XdotoolInstalled())
      GTEST_SKIP() << "xdotool is not installed: the restart test clicks with it";
  }
  ProcessResult Xdo(const std::string& args) {
    return RunProcess({"/bin/sh", "-c", "xdotool " + args}, {"DISPLAY=" + server_->Display()},
                      std::chrono::seconds(30));
  }
  TempFolder folder_{"helix-restart"};
};

TEST_F(RestartTest, ConfirmingALanguageStartsTheGameAgainInIt) {
  // Where the three buttons stand, from the menu as the runner builds it (reference pixels; the
  // 270x480 window shows the frame at a quarter of its size).
  sim::RunnerOptions layout;
  layout.echoLog = false;
  layout.resources = std::filesystem::path(HELIX_SOURCE_DIR) / "resources";
  std::ostringstream ignored;
  sim::Runner menu(layout, ignored, ignored);
  ASSERT_TRUE(menu.Start());
  struct Point {
    int x = 0, y = 0;
  };
  auto centre = [&](const char* name) {
    engine::GameObject* o = menu.GetWorld().FindByName(name);
    EXPECT_NE(o, nullptr) << name;
    const engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!b) return Point{};
    return Point{static_cast<int>(b->rect.CenterX() / 4), static_cast<int>(b->rect.CenterY() / 4)};
  };
  const Point clicks[] = {centre("LANGUAGEPannelOpen"), centre("Laguagebuttn7"),
                          centre("LanguageOK")};

  std::filesystem::path prefs = folder_.path / "prefs.sqlite", data = folder_.path / "data";
  ProcessResult run;
  std::thread game([&] {
    run = RunProcess(
        {HELIX_EXE, "--windowed", "--size", "270x480", "--lang", "en", "--prefs", prefs.string(),
         "--frames", "540", "--resources",
         (std::filesystem::path(HELIX_SOURCE_DIR) / "resources").string()},
        {"DISPLAY=" + server_->Display(), "ALSOFT_DRIVERS=null", "XDG_DATA_HOME=" + data.string()},
        std::chrono::seconds(240));
  });
  // Each click goes to the game's window once the pointer is over it (a window that has just
  // been mapped may still be settling).
  std::string seen;
  auto clickOver = [&](const Point& at) {
    for (int tries = 0; tries < 50; ++tries) {
      ProcessResult found =
          Xdo("search --onlyvisible --name '^Helix Drop$' getwindowgeometry --shell");
      std::string window;
      int left = 0, top = 0;
      std::istringstream shell(found.output);
      for (std::string line; std::getline(shell, line);) {
        if (line.rfind("WINDOW=", 0) == 0) window = line.substr(7);
        if (line.rfind("X=", 0) == 0) left = std::stoi(line.substr(2));
        if (line.rfind("Y=", 0) == 0) top = std::stoi(line.substr(2));
      }
      if (!window.empty()) {
        Xdo("mousemove " + std::to_string(left + at.x) + " " + std::to_string(top + at.y));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::string location = Xdo("getmouselocation").output;
        seen = found.output + location;
        if (location.find("window:" + window) != std::string::npos) {
          Xdo("click 1");
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  };
  for (const Point& at : clicks) {
    EXPECT_TRUE(clickOver(at)) << "the game's window never came under the pointer: " << seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
  }
  game.join();

  ASSERT_FALSE(run.timedOut) << run.errors;
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(Count(run.errors, "helix: starting again"), 1u) << run.errors;
  engine::Log log;
  engine::PrefStore store(log);
  ASSERT_TRUE(store.Open(prefs));
  EXPECT_EQ(store.GetInt("LanguageStats", 0), 7) << "German was not saved";
  // Two starts in the log: the first in English (which says so), the second in German.
  std::ifstream file(data / "helix" / "helix.log");
  std::string lines;
  for (std::string line; std::getline(file, line);) lines += line + "\n";
  EXPECT_EQ(Count(lines, "\nwindow: "), 2u) << lines << "\nstandard error:\n" << run.errors;
  EXPECT_EQ(Count(lines, "영어"), 1u) << lines;
}

}  // namespace
}  // namespace testing_support
