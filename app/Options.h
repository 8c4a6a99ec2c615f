#pragma once
// The window game's command line: `helix`, what players run, and `helix-dev`, the developers'
// build of the same game, which adds scripted runs and screenshots.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"

namespace helix::app {

/// Which program reads the command line.
enum class Program {
  kPlayer,     ///< helix: the game
  kDeveloper,  ///< helix-dev: the game, plus --script and --screenshot
};

/// The program's name, as its messages start.
const char* ProgramName(Program program);

struct Options {
  std::string scene;                     ///< start scene; empty: the game's own
  std::optional<std::string> prefsFile;  ///< unset: the default store (memory only with a script)
  std::string resources;
  std::optional<std::uint64_t> seed;  ///< unset: from the clock (1 with a script)
  std::optional<std::string> lang;    ///< unset: the system's
  engine::RuntimePlatform platform = engine::RuntimePlatform::kDesktop;
  std::optional<bool> fullScreen;  ///< --fullscreen / --windowed
  int width = 0, height = 0;       ///< --size WxH; 0: fitted to the display
  std::string script;              ///< --script FILE (helix-dev only)
  std::string screenshot;          ///< --screenshot OUT.png (helix-dev only)
  long long frames = 0;            ///< --frames N: stop after N frames (0: no limit)
  bool vsync = true;
  bool stats = false;
  bool verbose = false;  ///< --verbose: the engine's plain log lines on standard error too
  bool reduceMotion = false;  ///< --reduce-motion: the player asks for less motion
  bool help = false;
};

/// The program's usage text.
std::string Usage(Program program);

/// Parses the arguments as `program` takes them; false with a message in `error` for a bad
/// command line (a developer's option given to helix says which program has it).
bool ParseOptions(int argc, char** argv, Program program, Options& out, std::string& error);

}  // namespace helix::app
