#pragma once
// SDL's events as the game sees them: the mouse or the first finger as the primary pointer in
// reference pixels, the back key (SDL's, and Escape and the mouse's back button where the
// platform has a back key), device tilt, going to the background and coming back, and the
// requests to quit or to switch full screen.
//
// On a desktop the arrow keys stand for the device tilt while one is held (full tilt toward the
// arrow: right is +x, up is +y), so tilt-steered play works without a phone.
//
// Pointer lock (Input::PointerLockRequested) is deliberately not passed on to the desktop: the
// cursor stays free, so the interface stays clickable and drags still arrive as moves.
#include <cstdint>

#include "engine/app/sdl/Letterbox.h"
#include "engine/app/sdl/PointerTracker.h"

union SDL_Event;
struct _SDL_Sensor;

namespace engine {

class SdlEvents {
 public:
  /// Opens the accelerometer when the device has one.
  SdlEvents();
  ~SdlEvents();
  SdlEvents(const SdlEvents&) = delete;
  SdlEvents& operator=(const SdlEvents&) = delete;

  /// What the frame's events asked of the application besides input.
  struct Requests {
    bool quit = false;
    bool toggleFullScreen = false;
    int pauseChanges = 0;  ///< background/foreground changes (reported through `background`)
    bool background = false;
    /// SDL had to make a new GL context (a phone back from the background): every GPU resource
    /// must be built again.
    bool graphicsReset = false;
  };

  /// Takes every waiting event; `box` and `pixelRatio` place the pointer in the frame, and
  /// `backKey` says the platform has a back key (HasBackKey()): Escape and the mouse's back
  /// button then stand for it, as a phone's back key; SDL's own back key always does.
  /// When `takeInput` is false the player's pointer and keys are read but not passed on (a
  /// script drives the game).
  void Pump(const Letterbox& box, float pixelRatio, bool backKey, bool takeInput = true);
  /// Handles one event (Pump calls it; tests can feed events directly).
  void Handle(const SDL_Event& event, const Letterbox& box, float pixelRatio, bool backKey);
  /// The input for the frame about to run.
  InputFrame TakeInput();
  /// Requests since the previous call.
  Requests TakeRequests();
  /// True while the application is in the background.
  bool InBackground() const { return background_; }

 private:
  void SetBackground(bool background);
  void ToFrame(const Letterbox& box, float drawableX, float drawableY, float& x, float& y) const;
  Vec3 ReadTilt();
  void SetArrow(int key, bool held);

  PointerTracker pointer_;
  Requests requests_;
  bool background_ = false;
  bool takeInput_ = true;
  std::int64_t finger_ = -1;  // the finger that is the primary pointer, -1 when none
  bool mouseHeld_ = false;
  _SDL_Sensor* accelerometer_ = nullptr;
  bool left_ = false, right_ = false, up_ = false, down_ = false;  // arrow keys held
};

}  // namespace engine
