// The `helix` and `helix-dev` commands as a newcomer meets them: their errors carry their own
// names, helix points to helix-dev for the developers' options, and --stats gives the first
// frame's time from the program's start, the start-up's phases and the program's own peak memory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Process.h"
#include "WindowFixture.h"
#include "automation/Json.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/support/TempFolder.h"

namespace testing_support {
namespace {

// The line of figures --stats printed last, read as JSON; none when there is no such line.
std::optional<sim::Json> StatsLine(const std::string& output) {
  auto line = output.rfind("{\"frames\"");
  if (line == std::string::npos) return std::nullopt;
  return sim::Json::Parse(output.substr(line));
}

class CommandLineTest : public XServerTest {
 protected:
  // Runs helix with `args`, or helix-dev playing `script` when there is one. The user's folders
  // are temporary ones: a run without a script keeps its store and programs there.
  ProcessResult Helix(std::vector<std::string> args, const std::string& script = "") {
    TempFolder folder("helix-command-line");
    if (!script.empty()) {
      std::ofstream(folder.path / "script.sim") << script;
      args.insert(args.end(), {"--script", folder.File("script.sim")});
    }
    std::vector<std::string> argv = {script.empty() ? HELIX_EXE : HELIX_DEV_EXE, "--windowed", "--size",
                                     "270x480", "--quiet"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv,
                      {"DISPLAY=" + server_->Display(), "ALSOFT_DRIVERS=null",
                       "XDG_DATA_HOME=" + folder.File("data"), "XDG_CACHE_HOME=" + folder.File("cache")},
                      std::chrono::seconds(120));
  }
};

TEST_F(CommandLineTest, ErrorsCarryTheCommandsOwnName) {
  // A pipe in the screenshot's place would hold the game at its end, waiting for a reader.
  std::filesystem::path fifo = std::filesystem::temp_directory_path() /
                               ("helix-command-line-" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    std::string script, want;
  };
  const Case cases[] = {
      {{}, "frames 2\npress NoSuchOperation\n", "helix-dev: line 2: "},
      {{"--scene", "NoSuchScene"}, "", "helix: no scene named \"NoSuchScene\""},
      {{"--scene", "NoSuchScene"}, "frames 1\n", "helix-dev: no scene named \"NoSuchScene\""},
      // The developers' options are helix-dev's, and helix says where to find them.
      {{"--script", "play.sim"}, "", "helix: --script is a developer's option: helix-dev"},
      {{"--screenshot", "shot.png"}, "", "helix: --screenshot is a developer's option: helix-dev"},
      {{"--bogus"}, "", "helix: unknown option \"--bogus\""},
      // Values are quoted as helix-sim quotes them: a terminal escape arrives as text.
      {{"--seed", "1\x1b[31m"}, "", "helix: malformed seed \"1\\x1b[31m\""},
      {{"--size", "9x\x1b]0;owned\x07"}, "", "not \"9x\\x1b]0;owned\\x07\""},
      {{"--screenshot", fifo.string()}, "frames 1\n", "it is not a regular file"},
  };
  for (const Case& c : cases) {
    ProcessResult r = Helix(c.args, c.script);
    EXPECT_NE(r.exitCode, 0) << c.want;
    EXPECT_NE(r.errors.find(c.want), std::string::npos) << r.errors;
    EXPECT_EQ(r.errors.find("helix-sim"), std::string::npos) << r.errors;
    EXPECT_EQ(r.errors.find('\x1b'), std::string::npos) << r.errors;
  }
  std::filesystem::remove(fifo);
}

TEST_F(CommandLineTest, StatsGiveTheFirstFrameInMillisecondsFromTheStart) {
  ProcessResult r = Helix({"--stats"}, "frames 3\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::optional<sim::Json> stats = StatsLine(r.output);
  ASSERT_TRUE(stats) << "no line of figures in " << r.output;
  const sim::Json* first = stats->Get("firstPresentMs");
  ASSERT_NE(first, nullptr) << r.output;
  // Start-up on a software renderer takes a fraction of a second to a few; a clock reading
  // since boot would be far beyond any of that.
  EXPECT_GT(first->AsNumber(), 0);
  EXPECT_LT(first->AsNumber(), 60000);
  // The phases before the first frame: each begins after the program did and lasts a while.
  const sim::Json* timeline = stats->Get("startup");
  ASSERT_NE(timeline, nullptr) << r.output;
  std::vector<std::string> names;
  for (const sim::Json& span : timeline->Items()) {
    names.push_back(span.Get("phase")->AsString());
    EXPECT_GE(span.Get("atMs")->AsNumber(), 0) << names.back();
    EXPECT_LE(span.Get("atMs")->AsNumber(), first->AsNumber()) << names.back();
    EXPECT_GE(span.Get("ms")->AsNumber(), 0) << names.back();
  }
  for (const char* phase : {"sdl", "window and GL context", "renderer", "scene: MainScene", "draw", "swap"})
    EXPECT_NE(std::find(names.begin(), names.end(), phase), names.end()) << phase << " in " << r.output;
}

TEST_F(CommandLineTest, PeakMemoryIsTheGamesOwnNotItsParents) {
  // This process holds (and has touched) far more than the game ever does when it starts the
  // game: a peak taken from getrusage would carry it over into the child.
  constexpr std::size_t kHeld = std::size_t{1} << 30;
  std::unique_ptr<char[]> held(new char[kHeld]);
  std::memset(held.get(), 1, kHeld);
  ProcessResult r = Helix({"--stats"}, "frames 3\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::optional<sim::Json> stats = StatsLine(r.output);
  ASSERT_TRUE(stats) << "no line of figures in " << r.output;
  const sim::Json* peak = stats->Get("peakRssKb");
  ASSERT_NE(peak, nullptr) << r.output;
  EXPECT_GT(peak->AsNumber(), 0);
  EXPECT_LT(peak->AsNumber() * 1024, static_cast<double>(kHeld) * 0.75) << r.output;
  EXPECT_EQ(held[kHeld - 1], 1);
}

TEST_F(CommandLineTest, ALanguagePickedOnTheMenuOutranksLangAndSaysSo) {
  // German picked on the menu; the command line asks for Korean, then for German itself.
  std::filesystem::path prefs = std::filesystem::temp_directory_path() /
                                ("helix-lang-pick-" + std::to_string(getpid()) + ".sqlite");
  std::filesystem::remove(prefs);
  {
    engine::Log log;
    engine::PrefStore store(log);
    ASSERT_TRUE(store.Open(prefs));
    store.SetInt("LanguageStats", 7);
    ASSERT_TRUE(store.Save());
  }
  const std::string notice =
      "helix: --lang ko is set aside: German was picked on the menu";
  for (const char* lang : {"ko", "de"}) {
    ProcessResult r = Helix({"--lang", lang, "--prefs", prefs.string(), "--frames", "2"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    std::size_t said = 0;
    for (std::size_t at = r.errors.find("is set aside"); at != std::string::npos;
         at = r.errors.find("is set aside", at + 1))
      ++said;
    EXPECT_EQ(said, std::string(lang) == "ko" ? 1u : 0u) << lang << ": " << r.errors;
    if (std::string(lang) == "ko") {
      EXPECT_NE(r.errors.find(notice), std::string::npos) << r.errors;
    }
  }
  std::filesystem::remove(prefs);
}

}  // namespace
}  // namespace testing_support
