/*
 * Runs a program as a child process with its standard output on a pipe, waits for its end and
 * parses the last JSON line it printed. RunGame puts the fixed options in front and leaves the
 * rest to RunProgram. The readers after them turn the parsed figures into numbers, giving 0 for a
 * missing key.
 */
#include "GameRuns.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

extern char** environ;

namespace bench {

std::string ScriptingProgram(const std::string& exe) {
  std::filesystem::path dev = std::filesystem::path(exe).parent_path() / "helix-dev";
  return std::filesystem::exists(dev) ? dev.string() : exe;
}

std::optional<sim::Json> RunProgram(std::vector<std::string> argv, Clock::time_point& started) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  std::vector<char*> raw;
  // These pointers reach into argv's own strings, so argv must stay unchanged until the spawn. The
  // list has to end in a null.
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  // Read before the spawn so that the loader's time falls inside the measurement.
  started = Clock::now();
  int rc = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent still held a write end, read would never report the end of the output.
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  // The pipe is drained before waitpid, because a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  // Finds the last line that starts with a brace, past any earlier output. If no brace follows a
  // newline, the text is parsed from its beginning.
  auto line = text.rfind("\n{");
  return sim::Json::Parse(text.substr(line == std::string::npos ? 0 : line + 1));
}

std::optional<sim::Json> RunGame(const std::string& exe, std::vector<std::string> args,
                                 Clock::time_point& started) {
  std::vector<std::string> argv = {exe, "--windowed", "--quiet", "--lang", "en", "--stats"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(std::move(argv), started);
}

double ColdStartMs(const sim::Json& stats, Clock::time_point started) {
  const double first = stats.Get("firstPresentMs") ? stats.Get("firstPresentMs")->AsNumber() : 0;
  const sim::Json* programStart = stats.Get("programStartNs");
  if (!programStart) return first;
  const auto spawned = std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch());
  // A start 12 ms after the spawn and a first frame 80 ms after that make 92 ms.
  return (programStart->AsNumber() - static_cast<double>(spawned.count())) / 1e6 + first;
}

double PeakKb(const sim::Json& stats, bool& honest) {
  honest = stats.Get("peakRssKb") != nullptr;
  const sim::Json* v = honest ? stats.Get("peakRssKb") : stats.Get("maxRssKb");
  return v ? v->AsNumber() : 0;
}

double Number(const sim::Json& stats, const char* key) {
  const sim::Json* v = stats.Get(key);
  return v ? v->AsNumber() : 0;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // An even count takes the mean of the middle two: 1, 2, 3, 10 give 2.5.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace bench
