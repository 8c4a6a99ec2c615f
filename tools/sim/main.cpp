// helix-sim: runs the game's real scenes headless, driven by a script (see Script.h).
//
//   helix-sim [--scene NAME] [--prefs FILE] [--resources DIR] [--seed N] [--lang CODE]
//             [--platform desktop|android] [--level N] [--verbose] [--summary]
//             [SCRIPT-FILE | --monkey SEED [--frames N]]
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "tools/sim/Runner.h"
#include "tools/sim/Summary.h"

namespace {

constexpr const char* kUsage =
    "usage: helix-sim [--scene NAME] [--prefs FILE] [--resources DIR] [--seed N] [--lang CODE]\n"
    "                 [--platform desktop|android] [--level N] [--verbose] [--summary]\n"
    "                 [SCRIPT-FILE | --monkey SEED [--frames N]]\n"
    "Runs the game's scenes headless. The script comes from SCRIPT-FILE, or from standard input\n"
    "when none is given. --monkey plays N frames (default 3600) of random steps chosen from SEED\n"
    "instead, logging each one. The engine's log lines go to standard error only with --verbose\n"
    "(errors always do); every dump holds them. --summary prints a few lines on the levels\n"
    "played, the score and the best score at the end instead of the dumps.\n"
    "--level N starts a store that holds no level yet at level N.\n"
    "--lang sets the system language; a language picked on the menu (stored under\n"
    "\"LanguageStats\" in the --prefs file) is shown instead, as the game does.\n"
    "\n"
    "The script: one step a line, '#' starts a comment.\n";

// SIGTERM or Ctrl-C ends the run the way a quit does: the frame in progress completes and the
// preference store saves before the runner exits.
extern "C" void OnStopSignal(int) { sim::RequestStop(); }

int Usage(const std::string& msg) {
  std::cerr << "helix-sim: " << msg << "\n" << kUsage << "(--help lists the steps)\n";
  return sim::kExitBadScript;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
  sim::RunnerOptions options;
  // The terminal gets the errors; the plain lines are in every dump (and with --verbose here).
  options.echoLog = false;
  options.echoErrors = true;
  bool summary = false;
  std::string scriptFile;
  std::optional<std::uint64_t> monkeySeed;
  std::optional<long long> monkeyFrames;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << sim::StepsHelp();
      return 0;
    } else if (arg == "--verbose") {
      options.echoLog = true;
    } else if (arg == "--quiet") {
      // The plain lines stay off the terminal already; kept for the scripts that still ask.
      options.echoLog = false;
    } else if (arg == "--summary") {
      summary = true;
    } else if (arg == "--scene" || arg == "--prefs" || arg == "--resources" || arg == "--lang" ||
               arg == "--seed" || arg == "--platform" || arg == "--level") {
      if (!value(v)) return Usage(arg + " needs a value");
      if (arg == "--scene") options.scene = v;
      if (arg == "--prefs") options.prefsFile = v;
      if (arg == "--resources") options.resources = v;
      if (arg == "--lang") options.lang = v;
      if (arg == "--seed") {
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), options.seed);
        if (ec != std::errc() || p != v.data() + v.size())
          return Usage("malformed seed " + sim::Quote(v));
      }
      if (arg == "--level") {
        std::int32_t level = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), level);
        if (ec != std::errc() || p != v.data() + v.size() || level < 1)
          return Usage("malformed level " + sim::Quote(v) + " (a whole number from 1 up)");
        // A store that holds no level yet starts at this one, as a player's who reached it.
        options.prepareWorld = [level](engine::World& w) {
          if (!w.Prefs().HasKey("CurrentLevelIndex")) w.Prefs().SetInt("CurrentLevelIndex", level);
        };
      }
      if (arg == "--platform") {
        if (v == "android") options.platform = engine::RuntimePlatform::kAndroid;
        else if (v == "desktop") options.platform = engine::RuntimePlatform::kDesktop;
        else return Usage("platform must be desktop or android");
      }
    } else if (arg == "--monkey" || arg == "--frames") {
      if (!value(v)) return Usage(arg + " needs a value");
      if (arg == "--monkey") {
        std::uint64_t seed = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
        if (ec != std::errc() || p != v.data() + v.size())
          return Usage("malformed monkey seed " + sim::Quote(v));
        monkeySeed = seed;
      } else {
        long long frames = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), frames);
        if (ec != std::errc() || p != v.data() + v.size() || frames < 1)
          return Usage("malformed frame count " + sim::Quote(v) + " (a whole number from 1 up)");
        monkeyFrames = frames;
      }
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return Usage("unknown option " + sim::Quote(arg));
    } else if (scriptFile.empty()) {
      scriptFile = arg;
    } else {
      return Usage("only one script file may be given");
    }
  }

  if (monkeyFrames && !monkeySeed) return Usage("--frames goes with --monkey");
  if (monkeySeed) {
    if (!scriptFile.empty()) return Usage("--monkey plays without a script");
    if (summary) return Usage("--summary goes with a script");
    sim::Runner runner(options, std::cout, std::cerr);
    if (!runner.Start()) return sim::kExitFailure;
    return runner.RunMonkey(*monkeySeed, monkeyFrames.value_or(3600));
  }

  std::string text;
  std::string error;
  bool fromInput = scriptFile.empty() || scriptFile == "-";
  // Someone who typed the command alone would otherwise face a silent wait.
  if (fromInput && isatty(STDIN_FILENO))
    std::cerr << "helix-sim: reading the script from standard input (Ctrl-D ends it; "
                 "--help lists the steps)\n";
  bool read = fromInput ? sim::ReadScriptStandardInput(text, error)
                        : sim::ReadScriptFile(scriptFile, text, error);
  if (!read) {
    std::cerr << "helix-sim: " << error << "\n";
    return sim::kExitBadScript;
  }
  sim::ParsedScript script = sim::ParseScript(text);
  if (!script.ok()) {
    std::cerr << "helix-sim: " << script.error << "\n";
    return sim::kExitBadScript;
  }
  if (!summary) {
    sim::Runner runner(options, std::cout, std::cerr);
    if (!runner.Start()) return sim::kExitFailure;
    return runner.Run(script.steps);
  }
  sim::PlaySummary play;
  options.afterFrame = [&play](engine::World& world) { play.Observe(world); };
  std::ostringstream dumps;  // not shown: the summary stands for them
  sim::Runner runner(options, dumps, std::cerr);
  if (!runner.Start()) return sim::kExitFailure;
  int status = runner.Run(script.steps);
  std::cout << play.Text(runner.GetWorld());
  return status;
}
