#pragma once
// The `helix` command line.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"

namespace helix::app {

struct Options {
  std::string scene;                     ///< start scene; empty: the game's own
  std::optional<std::string> prefsFile;  ///< unset: the default store (memory only with a script)
  std::string resources;
  std::optional<std::uint64_t> seed;  ///< unset: from the clock (1 with a script)
  std::optional<std::string> lang;    ///< unset: the system's
  engine::RuntimePlatform platform = engine::RuntimePlatform::kDesktop;
  std::optional<bool> fullScreen;  ///< --fullscreen / --windowed
  int width = 0, height = 0;       ///< --size WxH; 0: fitted to the display
  std::string script;              ///< --script FILE
  std::string screenshot;          ///< --screenshot OUT.png
  long long frames = 0;            ///< --frames N: stop after N frames (0: no limit)
  bool vsync = true;
  bool stats = false;
  bool verbose = false;  ///< --verbose: the engine's plain log lines on standard error too
  bool reduceMotion = false;  ///< --reduce-motion: the player asks for less motion
  bool help = false;
};

/// The usage text.
extern const char* const kUsage;

/// Parses the arguments; false with a message in `error` for a bad command line.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);

}  // namespace helix::app
