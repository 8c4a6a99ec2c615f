#pragma once
// The input state of one frame, as the game reads it. A backend (the headless script, or SDL
// events in the windowed game) fills an InputFrame before each frame.
#include "engine/core/Math.h"

namespace engine {

/// Raw horizontal movement handed to the game per reference pixel of pointer travel (the
/// reference frame is 1080 wide). A drag across the whole width gives 108 units.
inline constexpr float kPointerDeltaPerPixel = 0.1f;

/// The reference frame every widget and pointer position is given in: (0, 0) at the top left.
inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

/// What a backend reports for one frame.
struct InputFrame {
  bool pointerDown = false;   ///< the primary pointer (finger, left mouse button) is down
  float pointerX = 540.0f;    ///< pointer position in reference pixels
  float pointerY = 960.0f;
  float moveX = 0.0f;         ///< horizontal pointer travel in this frame, reference pixels
  bool backReleased = false;  ///< the back key was released in this frame
  Vec3 tilt;                  ///< device acceleration, 1 = one standard gravity
};

class Input {
 public:
  /// Takes the backend's report for the frame that is about to run.
  void BeginFrame(const InputFrame& frame);

  /// The primary press began in this frame (a new touch; a finger already down does not count).
  bool PressBegan() const { return pressBegan_; }
  /// The primary press ended in this frame.
  bool PressEnded() const { return pressEnded_; }
  /// The primary pointer is held.
  bool PointerHeld() const { return frame_.pointerDown; }
  /// Raw (unsmoothed) horizontal pointer movement of this frame, in game units.
  float PointerDeltaX() const { return frame_.moveX * kPointerDeltaPerPixel; }
  float PointerX() const { return frame_.pointerX; }
  float PointerY() const { return frame_.pointerY; }
  Vec3 Tilt() const { return frame_.tilt; }
  bool BackReleased() const { return frame_.backReleased; }
  /// Takes the back key for the caller (a screen drawn over the game): nothing after it in this
  /// frame sees it released.
  void ConsumeBack() { frame_.backReleased = false; }

  /// The game asks for the locked pointer mode (what that does is the backend's business).
  void RequestPointerLock() { pointerLockRequested_ = true; }
  bool PointerLockRequested() const { return pointerLockRequested_; }

 private:
  InputFrame frame_;
  bool wasDown_ = false;
  bool pressBegan_ = false;
  bool pressEnded_ = false;
  bool pointerLockRequested_ = false;
};

}  // namespace engine
