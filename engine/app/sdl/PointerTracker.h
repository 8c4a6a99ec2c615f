#pragma once
// Turns the pointer events of a frame (mouse or finger, in reference pixels) into the one
// InputFrame the game reads. A press and its release inside the same frame would cancel out, so
// each frame takes at most one change of the pointer's state and the rest wait for the frames
// after: a quick tap is never lost.
#include <deque>

#include "engine/input/Input.h"

namespace engine {

class PointerTracker {
 public:
  /// The primary pointer went down at (x, y).
  void Press(float x, float y);
  /// The primary pointer came up at (x, y).
  void Release(float x, float y);
  /// The pointer moved to (x, y), `dx` reference pixels sideways; the travel counts only while
  /// the pointer is held.
  void Move(float x, float y, float dx);
  /// Whether the pointer is a mouse over the window (a finger is not; nor a mouse that left).
  void Hover(bool hovering) { hovering_ = hovering; }
  /// The back key was released.
  void Back();
  /// Lets go of a held pointer (the window lost the pointer for good).
  void Cancel();

  /// The report for the frame about to run; events past its first change of state stay queued.
  InputFrame TakeFrame(Vec3 tilt);
  /// True while the pointer is held (as reported so far).
  bool Held() const { return down_; }

 private:
  enum class Kind { kPress, kRelease, kMove, kBack };
  struct Event {
    Kind kind;
    float x = 0, y = 0, dx = 0;
  };
  std::deque<Event> queue_;
  bool down_ = false;
  bool hovering_ = false;
  float x_ = kReferenceWidth * 0.5f, y_ = kReferenceHeight * 0.5f;
};

}  // namespace engine
