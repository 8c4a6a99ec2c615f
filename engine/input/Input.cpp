/*
 * Turns each frame's pointer state into press and release edges, and resets the play's pointer to
 * the live one.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame(const InputFrame& frame) {
  frame_ = frame;
  pressBegan_ = frame.pointerDown && !wasDown_;
  pressEnded_ = !frame.pointerDown && wasDown_;
  wasDown_ = frame.pointerDown;
  play_ = {frame.pointerDown, pressBegan_, frame.moveX};
  playReplaced_ = false;
}

}  // namespace engine
