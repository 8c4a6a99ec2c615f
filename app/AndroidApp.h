#pragma once
// The phone's side of starting the game (built only for Android): the Android bridge over the
// Java VM that SDL runs in, the system language and vibration through it, and the app's own
// data folder. Resources come from the assets packed in the application, read through SDL.
#include <filesystem>
#include <memory>

#include "engine/ui/ScreenFrame.h"

namespace engine {
class World;
namespace jni {
class JniBridge;
}
}  // namespace engine

namespace helix::app {

class AndroidApp {
 public:
  /// Makes the bridge on the calling thread (SDL's main thread); without one the game still
  /// runs, with an error line in the log, but cannot share or restart.
  AndroidApp();
  ~AndroidApp();
  AndroidApp(const AndroidApp&) = delete;
  AndroidApp& operator=(const AndroidApp&) = delete;

  /// Hands `world` the bridge, the running platform, the system language and the vibrator.
  /// The world must go before this object.
  void Prepare(engine::World& world);
  /// The app's private folder for the preference store and the log (empty when SDL has none).
  static std::filesystem::path DataFolder();
  /// Copies the packed fonts (listed in the asset "fonts/list.txt") into the data folder where
  /// they are missing or differ in size, since fontconfig reads files; the folder, or empty
  /// (with an error line) when none could be had.
  static std::filesystem::path UnpackFonts(engine::World& world);
  /// The screen's pixels on each side that the display cutout keeps, as the activity last said
  /// (none before it says); safe to ask from the game's thread.
  static engine::Insets SafeArea();
  /// Where the packed resources live among the assets.
  static constexpr const char* kResourceFolder = "resources";

 private:
  std::unique_ptr<engine::jni::JniBridge> bridge_;
  std::string error_;
};

}  // namespace helix::app
