#pragma once
// The fontconfig configuration a FontSet picks its faces from: the system's, or a private one
// over a few folders. Loading it reads every configuration file and font cache, which a start-up
// can do while its window opens: PrewarmFonts() (TextEngine.h) starts the load on a thread of its
// own and the next FontSet for the same folders takes it ready.
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine::text {

/// A loaded configuration (null when it could not be had) and the error lines of the load, for
/// the engine log.
struct LoadedFontConfig {
  FcConfig* config = nullptr;
  std::vector<std::string> errors;
};

/// Loads the configuration for `folders` (the system's when empty) now.
LoadedFontConfig LoadFontConfig(const std::vector<std::filesystem::path>& folders);
/// The configuration for `folders`: the one started by PrewarmFonts() (waited for) when it
/// was for the same folders, else loaded now. The caller owns the configuration.
LoadedFontConfig TakeFontConfig(const std::vector<std::filesystem::path>& folders);

}  // namespace engine::text
