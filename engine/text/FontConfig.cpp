#include "engine/text/FontConfig.h"

#include <future>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Background.h"
#include "engine/core/Startup.h"
#include "engine/text/TextEngine.h"

namespace engine::text {

namespace {

using Folders = std::vector<std::filesystem::path>;

// The one load started ahead; a configuration nobody took is destroyed at exit.
struct Pending {
  std::mutex mutex;
  std::optional<Folders> folders;
  std::shared_future<LoadedFontConfig> load;

  ~Pending() { Drop(); }
  void Drop() {
    if (folders && load.valid()) FcConfigDestroy(load.get().config);
    folders.reset();
    load = {};
  }
};

Pending& ThePending() {
  static Pending pending;
  return pending;
}

}  // namespace

LoadedFontConfig LoadFontConfig(const Folders& folders) {
  LoadedFontConfig loaded;
  if (folders.empty()) {
    loaded.config = FcInitLoadConfigAndFonts();
    if (!loaded.config)
      loaded.errors.push_back("text: fontconfig could not load its configuration; no text is drawn");
    return loaded;
  }
  // A private set has no configuration files: only these fonts, no substitution rules. Files
  // are added one by one because adding a folder makes fontconfig want a cache folder to write.
  loaded.config = FcConfigCreate();
  if (!loaded.config) {
    loaded.errors.push_back("text: fontconfig could not create a configuration; no text is drawn");
    return loaded;
  }
  for (const auto& folder : folders) {
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(folder, error);
    if (error) {
      loaded.errors.push_back("text: font folder " + folder.string() +
                              " cannot be read: " + error.message());
      continue;
    }
    for (; it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (error) break;
      if (!it->is_regular_file(error)) continue;
      const auto name = it->path().string();
      // Files that are not fonts are refused here, quietly: a folder may hold licences too.
      FcConfigAppFontAddFile(loaded.config, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
  }
  return loaded;
}

std::optional<MatchedFace> MatchFace(FcConfig* config, const std::string& family,
                                     const std::string& language, int weight) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
  // Upright faces only: without it a family whose italic is nearer in weight could win.
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<MatchedFace> face;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    face.emplace();
    face->file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &face->index) != FcResultMatch) face->index = 0;
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
      face->family = reinterpret_cast<const char*>(name);
  }
  FcPatternDestroy(match);
  return face;
}

std::string MatchKey(const std::string& family, const std::string& language, int weight) {
  return family + "|" + language + "|" + std::to_string(weight);
}

void PrewarmFonts(const Folders& folders, const std::string& language) {
  Pending& pending = ThePending();
  std::lock_guard lock(pending.mutex);
  if (pending.folders == folders) return;
  pending.Drop();
  pending.folders = folders;
  pending.load = InBackground([folders, language] {
    LoadedFontConfig loaded = LoadFontConfig(folders);
    // The default family's faces a first screen sets its labels in (a match takes a millisecond
    // or more over a system's fonts): matched here, while the window opens.
    const std::string lang = language.empty() ? std::string("en") : language;
    if (loaded.config)
      for (int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD, FC_WEIGHT_BLACK})
        loaded.matched[MatchKey(kDefaultFontFamily, lang, weight)] =
            MatchFace(loaded.config, kDefaultFontFamily, lang, weight);
    return loaded;
  });
}

LoadedFontConfig TakeFontConfig(const Folders& folders) {
  Pending& pending = ThePending();
  {
    std::lock_guard lock(pending.mutex);
    if (pending.folders == folders) {
      startup::Phase phase("fonts: configuration, loaded ahead");
      LoadedFontConfig loaded = pending.load.get();
      pending.folders.reset();
      pending.load = {};
      return loaded;
    }
  }
  startup::Phase phase("fonts: configuration");
  return LoadFontConfig(folders);
}

}  // namespace engine::text
