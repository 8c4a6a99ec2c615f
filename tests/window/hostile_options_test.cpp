// The windowed game given what it cannot honour: a window far larger than the display is fitted
// to it and said so; a start-up failure under --quiet still says why on standard error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Process.h"
#include "WindowFixture.h"

namespace testing_support {
namespace {

class HostileOptionsTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = std::filesystem::temp_directory_path() /
              ("helix-hostile-options-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "three.sim") << "frames 3\n";
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  // Runs the program `argv` starts with (HELIX_EXE or HELIX_DEV_EXE).
  ProcessResult Helix(const std::vector<std::string>& argv,
                      std::vector<std::string> environment = {}) {
    environment.push_back("DISPLAY=" + server_->Display());
    environment.push_back("ALSOFT_DRIVERS=null");
    environment.push_back("XDG_DATA_HOME=" + (folder_ / "data").string());
    return RunProcess(argv, environment, std::chrono::seconds(120));
  }
  std::filesystem::path folder_;
};

TEST_F(HostileOptionsTest, AWindowLargerThanTheDisplayIsFittedAndSaidSo) {
  std::string shot = (folder_ / "shot.png").string();
  ProcessResult run = Helix({HELIX_DEV_EXE, "--windowed", "--size", "16384x16384", "--quiet", "--script",
                             (folder_ / "three.sim").string(), "--screenshot", shot});
  ASSERT_FALSE(run.timedOut) << run.errors;
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("window: 16384x16384 is larger than the display (1280x2000); "
                            "opening 1280x1280"),
            std::string::npos)
      << run.errors;
  std::string error;
  std::optional<Picture> pic = ReadPng(shot, error);
  ASSERT_TRUE(pic) << error;
  EXPECT_LE(pic->width, 1280);
  EXPECT_LE(pic->height, 2000);
}

TEST_F(HostileOptionsTest, QuietStartUpFailureStillSaysWhy) {
  // A driver that offers no OpenGL ES 3.0 context, to the player's own program.
  ProcessResult run = Helix({HELIX_EXE, "--windowed", "--quiet", "--frames", "3", "--prefs",
                             (folder_ / "prefs.sqlite").string()},
                            {"MESA_GLES_VERSION_OVERRIDE=2.0", "XDG_CACHE_HOME=" + (folder_ / "cache").string()});
  ASSERT_FALSE(run.timedOut) << run.errors;
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_NE(run.errors.find("ERROR: window: no OpenGL ES 3.0 context"), std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("helix: the game window could not be opened"), std::string::npos)
      << run.errors;
  EXPECT_EQ(run.errors.find("see the log"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace testing_support
