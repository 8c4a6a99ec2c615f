#pragma once
// The game in a browser page: the SDL window on the page's canvas, its events as the game's
// input, the renderer, and what only a page can do (the preference file kept in the browser's
// storage, the wake lock, the share sheet, new tabs, the reload that stands for a restart, the
// back button and gesture as the back key, the browser's vibration).
//
// The browser calls Step() once per displayed frame (emscripten_set_main_loop); nothing here
// ever waits. While the page is hidden the browser stops calling, so the page's own hide and
// show reports (HideReport, ShowReport) carry the background and return to the game.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/GameHost.h"
#include "engine/app/sdl/FrameStats.h"
#include "engine/app/sdl/SdlEvents.h"
#include "engine/app/sdl/SdlWindow.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/DynamicScale.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

class WebGame {
 public:
  /// Opens the window on the page's canvas (SDL must be started); null, with an error line,
  /// when there is no WebGL 2 context to be had.
  static std::unique_ptr<WebGame> Open(int width, int height, Log& log);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  /// Starts drawing the host's world and running its frames; false when the renderer cannot
  /// work in this context. The host (and its world) must outlive Detach().
  bool Attach(GameHost& host);
  /// Stops drawing the world; call before the world goes.
  void Detach();

  /// One frame: events, the host's frame of the real time passed, drawing, and the page's duties
  /// (storage, wake lock). False once the game has asked to quit; the game's run then ends
  /// (the store saves) and the page reloads, once the preferences are stored.
  bool Step();
  /// The page went out of sight: the game hears of the background, and the preferences are
  /// saved and stored now (a hidden page may be ended without another word).
  void HideReport();
  /// The page is in sight again: the game hears of the return at the next frame.
  void ShowReport();
  /// Called by the page when storing the preference file ended; false: it failed and is tried
  /// again.
  void SyncDone(bool ok);
  /// The page's safe area changed: CSS pixels on each side that the screen keeps for itself (a
  /// notch, rounded corners, the gesture bar; env(safe-area-inset-*)).
  void SetSafeArea(const Insets& cssPixels) { safeArea_ = cssPixels; }
  /// The player pressed the browser's back button or made the phone's back gesture (the page
  /// keeps a history entry for it): the game's back key, released at the next frame.
  void BackReport();

  /// Frame times (making and presenting) and draw calls so far.
  const FrameStats& Stats() const { return stats_; }
  /// Frames drawn so far.
  long long FramesShown() const { return framesShown_; }
  /// Where the last frame drew the game in the canvas.
  const Letterbox& LastFrame() const { return box_; }
  /// The share of the canvas's pixels (each way) the 3D scene is drawn at now: dynamic
  /// resolution keeps the frames at the display's pace, down to half; text and the interface
  /// are always drawn at full resolution.
  float SceneScale() const { return renderer_ ? renderer_->SceneScale() : 1.0f; }

  /// The longest frame handed to the world, in seconds.
  static constexpr double kMaxFrameSeconds = GameHost::kMaxFrameSeconds;
  /// Seconds between tries of a failed store.
  static constexpr double kSyncRetrySeconds = 1.0;

 private:
  WebGame() = default;
  void KeepPrefsStored(double now);
  void ApplyPlatform();

  std::unique_ptr<SdlWindow> window_;
  SdlEvents events_;
  std::unique_ptr<GlRenderer> renderer_;
  GameHost* host_ = nullptr;
  World* world_ = nullptr;
  Log* log_ = nullptr;
  FrameStats stats_;
  long long framesShown_ = 0;
  Letterbox box_;
  DynamicScale sceneScale_;
  Insets safeArea_;
  std::optional<double> lastFrame_;
  bool hidden_ = false;
  bool neverSleep_ = false;
  bool reloading_ = false;
  // The saved values last handed to the browser's storage, and the state of that hand-over.
  std::optional<PrefStore::Values> stored_;
  PrefStore::Values syncing_;
  std::uint64_t storedWrites_ = 0, syncingWrites_ = 0;  // the store's WriteCount() of each
  bool syncInFlight_ = false;
  bool syncFailed_ = false;
  double retryAt_ = 0;
};

}  // namespace engine
