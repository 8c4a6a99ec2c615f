#pragma once
// The turns of a renderer's programs coming into use. A software driver generates a program's
// code at its first draw, milliseconds apiece: a renderer's first frame draws what it can with
// one program that draws every kind of thing (the same picture), and each kind's own program
// comes in after it, one a frame; until its turn the kind is drawn by that one program.
#include <cstddef>

namespace engine {

/// Which of `N` kinds draw with their own program yet, and whether one came in this frame.
template <std::size_t N>
class ProgramTurns {
 public:
  /// A new frame: a program may come in again.
  void NextFrame() { cameIn_ = false; }
  /// Whether `kind` draws with its own program this frame: it does once it came in, and it comes
  /// in now when `mayComeIn` and no other did this frame. False: draw it with the stand-in.
  bool Own(int kind, bool mayComeIn = true) {
    if (own_[kind]) return true;
    if (!mayComeIn || cameIn_) return false;
    own_[kind] = cameIn_ = true;
    return true;
  }
  /// `kind` draws with its own program from now on, without taking a turn (there is no stand-in).
  void Keep(int kind) { own_[kind] = true; }

 private:
  bool own_[N] = {};
  bool cameIn_ = false;
};

}  // namespace engine
