#pragma once
// The fontconfig configuration a FontSet picks its faces from: the system's, or a private one
// over a few folders. Loading it reads every configuration file and font cache, which a start-up
// can do while its window opens: PrewarmFonts() (TextEngine.h) starts the load on a thread of its
// own and the next FontSet for the same folders takes it ready.
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::text {

/// The family the game's text is set in first.
inline constexpr const char* kDefaultFontFamily = "Noto Sans";

/// What fontconfig matched for a request: the face's file, its index there and its family.
struct MatchedFace {
  std::string file;
  int index = 0;
  std::string family;
};

/// The configuration's best upright, scalable face for `family` in `language` at fontconfig
/// weight `weight`; nullopt when nothing matches.
std::optional<MatchedFace> MatchFace(FcConfig* config, const std::string& family,
                                     const std::string& language, int weight);
/// The key of a request: "family|language|weight".
std::string MatchKey(const std::string& family, const std::string& language, int weight);

/// A loaded configuration (null when it could not be had), the error lines of the load, for the
/// engine log, and the matches made with it ahead (by MatchKey; nullopt: nothing matched).
struct LoadedFontConfig {
  FcConfig* config = nullptr;
  std::vector<std::string> errors;
  std::map<std::string, std::optional<MatchedFace>> matched;
};

/// Loads the configuration for `folders` (the system's when empty) now.
LoadedFontConfig LoadFontConfig(const std::vector<std::filesystem::path>& folders);
/// The configuration for `folders`: the one started by PrewarmFonts() (waited for) when it
/// was for the same folders, else loaded now. The caller owns the configuration.
LoadedFontConfig TakeFontConfig(const std::vector<std::filesystem::path>& folders);

}  // namespace engine::text
