// helix-sim: runs the game's real scenes headless, driven by a script (see Script.h).
//
//   helix-sim [--scene NAME] [--prefs FILE] [--resources DIR] [--seed N] [--lang CODE]
//             [--platform desktop|android] [SCRIPT-FILE]
#include <charconv>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/sim/Runner.h"

namespace {

constexpr const char* kUsage =
    "usage: helix-sim [--scene NAME] [--prefs FILE] [--resources DIR] [--seed N] [--lang CODE]\n"
    "                 [--platform desktop|android] [--quiet] [SCRIPT-FILE]\n"
    "The script comes from SCRIPT-FILE, or from standard input when none is given.\n";

// SIGTERM or Ctrl-C ends the run the way a quit does: the frame in progress completes and the
// preference store saves before the runner exits.
extern "C" void OnStopSignal(int) { sim::RequestStop(); }

int Usage(const std::string& msg) {
  std::cerr << "helix-sim: " << msg << "\n" << kUsage;
  return sim::kExitBadScript;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
  sim::RunnerOptions options;
  std::string scriptFile;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--quiet") {
      options.echoLog = false;
    } else if (arg == "--scene" || arg == "--prefs" || arg == "--resources" || arg == "--lang" ||
               arg == "--seed" || arg == "--platform") {
      if (!value(v)) return Usage(arg + " needs a value");
      if (arg == "--scene") options.scene = v;
      if (arg == "--prefs") options.prefsFile = v;
      if (arg == "--resources") options.resources = v;
      if (arg == "--lang") options.lang = v;
      if (arg == "--seed") {
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), options.seed);
        if (ec != std::errc() || p != v.data() + v.size()) return Usage("malformed seed \"" + v + "\"");
      }
      if (arg == "--platform") {
        if (v == "android") options.platform = engine::RuntimePlatform::kAndroid;
        else if (v == "desktop") options.platform = engine::RuntimePlatform::kDesktop;
        else return Usage("platform must be desktop or android");
      }
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return Usage("unknown option " + arg);
    } else if (scriptFile.empty()) {
      scriptFile = arg;
    } else {
      return Usage("only one script file may be given");
    }
  }

  std::string text;
  if (scriptFile.empty() || scriptFile == "-") {
    std::ostringstream s;
    s << std::cin.rdbuf();
    text = s.str();
  } else {
    std::ifstream in(scriptFile, std::ios::binary);
    if (!in) {
      std::cerr << "helix-sim: cannot read script " << scriptFile << "\n";
      return sim::kExitBadScript;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  sim::ParsedScript script = sim::ParseScript(text);
  if (!script.ok()) {
    std::cerr << "helix-sim: " << script.error << "\n";
    return sim::kExitBadScript;
  }
  sim::Runner runner(options, std::cout, std::cerr);
  if (!runner.Start()) return sim::kExitFailure;
  return runner.Run(script.steps);
}
