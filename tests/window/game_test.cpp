// The game as a player sees it: `helix` plays a script in a window on a private X server and
// keeps its last frame; the picture must show what the same script leaves in the world when it
// is replayed headless (the same scenes, seed and steps): panels in their colours, text in the
// labels, and the 3D view with its sky where the scene has one.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Process.h"
#include "ScreenCheck.h"
#include "WindowFixture.h"
#include "engine/render/gl/Png.h"
#include "tools/sim/Runner.h"

namespace testing_support {
namespace {

struct GameCase {
  const char* name;
  std::vector<std::string> options;  ///< besides the window, language and seed
  const char* script;
  bool bannerShows = true;  ///< a banner ad is in sight at the end
};

// Test names and failure messages show the case by its name.
void PrintTo(const GameCase& c, std::ostream* os) {
  *os << c.name;
}

const GameCase kCases[] = {
    {"Menu", {}, "frames 30\n"},
    {"PlayWithDrags",
     {},
     "frames 10\npress GameStart\nframes 60\ndrag 300 30\nframes 30\ndrag -360 40\nframes 90\n"},
    {"AndroidBackAndBackground",
     {"--platform", "android"},
     "frames 10\nbackground\nforeground\nback\nframes 20\n"},
    // The panels over the play and over the menu: cards, buttons, pictures and wrapped text, once
    // they have come to rest (a panel takes up to 0.6 s to come onto the screen).
    {"PauseAndRestartConfirmation",
     {},
     "frames 5\npress GameStart\nframes 10\npress StopPannel\npress MainRestartBtn\nframes 40\n"},
    {"GameHelpSecondPage",
     {},
     "frames 5\npress GameStart\nframes 10\npress StopPannel\npress HelpButton\npress RightHelpBtn\n"
     "frames 40\n"},
    {"MenuHelpThirdPage", {}, "frames 5\npress MainHelpButton\npress LeftHelpBtn\nframes 40\n"},
    {"MenuExitConfirmationWithSoundOff",
     {},
     "frames 5\npress SoundOnButton\npress ExitButton\nframes 40\n"},
    // The games services: their panel, and the service's own screen over everything.
    {"GamesServicesPanelSignedIn", {}, "frames 5\npress GooglePannelOpen\nframes 40\n"},
    {"AchievementsScreenOverTheMenuAndItsBanner",
     {},
     "frames 5\npress GooglePannelOpen\npress UnlockAchievement_2\npress ShowAchievementUI\nframes 40\n",
     false},
    // The two scenes loaded by name only, which hold no banners.
    {"StageMap", {"--scene", "StageScene"}, "frames 10\n", false},
    {"TiltToTheGoal", {"--scene", "TiltScene"}, "frames 5\ntilt 1 0.2 -1\nframes 20\n", false},
};

class GameTest : public XServerTest, public ::testing::WithParamInterface<GameCase> {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ =
        std::filesystem::temp_directory_path() / ("helix-game-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "  " + l + "\n";
  return out;
}

TEST_P(GameTest, TheLastFrameShowsWhatTheWorldHolds) {
  const GameCase& c = GetParam();
  std::filesystem::path script = folder_ / "play.sim", shot = folder_ / "last.png";
  std::ofstream(script) << c.script;
  std::vector<std::string> argv = {
      HELIX_DEV_EXE, "--windowed", "--size",   "540x960",       "--lang",       "en",
      "--seed",  "1",          "--script", script.string(), "--screenshot", shot.string()};
  argv.insert(argv.end(), c.options.begin(), c.options.end());
  ProcessResult run = RunProcess(argv,
                                 {"DISPLAY=" + server_->Display(), "ALSOFT_DRIVERS=null",
                                  "XDG_DATA_HOME=" + (folder_ / "data").string()},
                                 std::chrono::seconds(240));
  ASSERT_FALSE(run.timedOut) << run.errors;
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  std::string error;
  std::optional<Picture> pic = ReadPng(shot.string(), error);
  ASSERT_TRUE(pic) << error;
  EXPECT_EQ(pic->width, 540);
  EXPECT_EQ(pic->height, 960);
  if (const char* keep = std::getenv("HELIX_TEST_PICTURES"))
    engine::WritePng(std::string(keep) + "/game-" + c.name + ".png", pic->width, pic->height,
                     pic->rgb);
  EXPECT_TRUE(HasContent(*pic, 3)) << "the frame is (nearly) one flat colour";

  // The same steps, headless.
  sim::RunnerOptions options;
  options.echoLog = false;
  options.resources = GameResources();
  for (std::size_t i = 0; i + 1 < c.options.size(); ++i) {
    if (c.options[i] == "--platform" && c.options[i + 1] == "android")
      options.platform = engine::RuntimePlatform::kAndroid;
    if (c.options[i] == "--scene") options.scene = c.options[i + 1];
  }
  std::ostringstream out, err;
  sim::Runner replay(options, out, err);
  ASSERT_TRUE(replay.Start()) << err.str();
  sim::ParsedScript steps = sim::ParseScript(c.script);
  ASSERT_TRUE(steps.ok()) << steps.error;
  ASSERT_EQ(replay.Run(steps.steps), sim::kExitOk) << err.str();

  ScreenFindings found = CheckScreen(replay.GetWorld(), *pic);
  EXPECT_TRUE(found.problems.empty()) << Lines(found.problems);
  EXPECT_GT(found.panelPoints + found.labelsInked + (found.sceneChecked ? 1 : 0), 0)
      << "the world held nothing to look for";
  if (c.bannerShows) {
    EXPECT_GT(found.bannerPoints, 0) << "no banner ad on screen";
  } else {
    EXPECT_EQ(found.bannerPoints, 0) << "a banner ad in sight";
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, GameTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace testing_support
