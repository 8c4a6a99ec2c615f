#pragma once
// The input state of one frame, as the game reads it. A backend (the headless script, or SDL
// events in the windowed game) fills an InputFrame before each frame.
//
// Two readers see the primary pointer: the play (a press beginning, the pointer held, its
// horizontal travel) and the interface (buttons: where it is, presses and releases). Both see the
// same pointer, except while a recorded run is played back: then the play gets the run's pointer
// (ReplacePlay) and the interface keeps the player's own.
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
  bool hovering = false;      ///< a mouse (never a finger) rests over the game, its button up
  bool backReleased = false;  ///< the back key was released in this frame
  Vec3 tilt;                  ///< device acceleration, 1 = one standard gravity
};

/// The pointer as the play reads it in one frame.
struct PlayPointer {
  bool held = false;   ///< the primary pointer is down
  bool began = false;  ///< a new press began in this frame
  float moveX = 0.0f;  ///< horizontal travel in this frame, reference pixels
  bool operator==(const PlayPointer&) const = default;
};

class Input {
 public:
  /// Takes the backend's report for the frame that is about to run.
  void BeginFrame(const InputFrame& frame);

  // ---- the play's view ----
  /// The primary press began in this frame (a new touch; a finger already down does not count).
  bool PressBegan() const { return play_.began; }
  /// The primary pointer is held.
  bool PointerHeld() const { return play_.held; }
  /// Raw (unsmoothed) horizontal pointer movement of this frame, in game units.
  float PointerDeltaX() const { return play_.moveX * kPointerDeltaPerPixel; }
  /// The whole of the play's view of this frame.
  const PlayPointer& Play() const { return play_; }
  /// Puts `play` before the play for the rest of this frame (a recorded run played back); the
  /// interface keeps the live pointer.
  void ReplacePlay(const PlayPointer& play) {
    play_ = play;
    playReplaced_ = true;
  }
  /// True when this frame's play pointer is not the player's (ReplacePlay): a recorded run is
  /// being played back, and what the play does is not the player's doing.
  bool PlayReplaced() const { return playReplaced_; }
  /// Keeps this frame's new press from the play (the interface took it).
  void TakePressFromPlay() { play_.began = false; }

  // ---- the interface's view ----
  /// A press of the live pointer began in this frame.
  bool InterfacePressBegan() const { return pressBegan_; }
  /// The live pointer's press ended in this frame.
  bool InterfacePressEnded() const { return pressEnded_; }
  /// A mouse points at (PointerX, PointerY) without pressing: a desktop shows what it would
  /// press. A finger never hovers.
  bool PointerHovers() const { return frame_.hovering && !frame_.pointerDown; }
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
  PlayPointer play_;
  bool wasDown_ = false;
  bool pressBegan_ = false;
  bool pressEnded_ = false;
  bool playReplaced_ = false;
  bool pointerLockRequested_ = false;
};

}  // namespace engine
