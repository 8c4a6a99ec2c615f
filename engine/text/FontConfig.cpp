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

void PrewarmFonts(const Folders& folders) {
  Pending& pending = ThePending();
  std::lock_guard lock(pending.mutex);
  if (pending.folders == folders) return;
  pending.Drop();
  pending.folders = folders;
  pending.load = InBackground([folders] { return LoadFontConfig(folders); });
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
