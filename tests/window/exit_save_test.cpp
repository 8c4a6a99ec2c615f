// An orderly end of the game keeps what it wrote in memory: a SIGTERM while the game-over panel
// stands (where nothing in the game itself saves) leaves the new best score in the store file,
// for the windowed game and for the headless runner alike.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Process.h"
#include "WindowFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "automation/Json.h"

namespace testing_support {
namespace {

struct ExitCase {
  const char* name;
  const char* program;
  std::vector<std::string> options;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

const ExitCase kExitCases[] = {
    {"Window", HELIX_DEV_EXE, {"--windowed", "--size", "270x480"}},
    {"Runner", HELIX_SIM_EXE, {}},
};

class ExitSaveTest : public XServerTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitSaveTest, SigtermOnTheGameOverPanelKeepsTheBestScore) {
  const ExitCase& c = GetParam();
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("helix-exit-test-" + std::to_string(getpid()) + "-" + c.name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::path script = folder / "lose.sim", prefs = folder / "prefs.sqlite";
  // The dump says the panel stands; then the game waits there until the signal comes.
  std::ofstream(script)
      << "press GameStart\nframes 2\nbot lose\nframes 1500\ndump\nframes 1000000\n";
  std::vector<std::string> argv = {
      c.program,     "--quiet",
      "--seed",      "5",
      "--prefs",     prefs.string(),
      "--resources", std::filesystem::path(HELIX_SOURCE_DIR) / "resources"};
  argv.insert(argv.end(), c.options.begin(), c.options.end());
  argv.push_back(script.string());
  if (std::string(c.program) == HELIX_DEV_EXE) argv.insert(argv.end() - 1, "--script");
  ProcessResult run = RunProcess(argv,
                                 {"DISPLAY=" + server_->Display(), "ALSOFT_DRIVERS=null",
                                  "XDG_DATA_HOME=" + (folder / "data").string()},
                                 std::chrono::seconds(240), {"\n", SIGTERM});
  ASSERT_FALSE(run.timedOut) << run.errors;
  ASSERT_TRUE(run.signalled) << run.errors;
  EXPECT_EQ(run.exitCode, 0) << run.errors;

  auto dump = sim::Json::Parse(run.output.substr(0, run.output.find('\n')));
  ASSERT_TRUE(dump) << run.output;
  ASSERT_TRUE(dump->Find("objects.gameoverPannel.shown")->AsBool());
  const sim::Json* best = dump->Find("prefs.bestscore");
  ASSERT_NE(best, nullptr) << "the losing bot should pass a ring first with this seed";
  EXPECT_EQ(dump->Find("saved.bestscore"), nullptr) << "nothing saved it before the signal";

  engine::Log log;
  engine::PrefStore store(log);
  ASSERT_TRUE(store.Open(prefs));
  EXPECT_EQ(store.GetInt("bestscore", -1), static_cast<int>(best->AsNumber()));
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Programs, ExitSaveTest, ::testing::ValuesIn(kExitCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace testing_support
