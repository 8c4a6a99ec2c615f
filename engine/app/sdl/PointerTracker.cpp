#include "engine/app/sdl/PointerTracker.h"

#include <cmath>

namespace engine {

void PointerTracker::Press(float x, float y) {
  queue_.push_back({Kind::kPress, x, y, 0});
}

void PointerTracker::Release(float x, float y) {
  queue_.push_back({Kind::kRelease, x, y, 0});
}

void PointerTracker::Move(float x, float y, float dx) {
  // Consecutive moves fold into one, so a long drag queues no more than its presses do.
  if (!queue_.empty() && queue_.back().kind == Kind::kMove) {
    queue_.back().x = x;
    queue_.back().y = y;
    queue_.back().dx += dx;
    return;
  }
  queue_.push_back({Kind::kMove, x, y, dx});
}

void PointerTracker::Back() {
  queue_.push_back({Kind::kBack, 0, 0, 0});
}

void PointerTracker::Cancel() {
  bool pendingDown = down_;
  for (const Event& e : queue_) {
    if (e.kind == Kind::kPress) pendingDown = true;
    if (e.kind == Kind::kRelease) pendingDown = false;
  }
  if (pendingDown) Release(x_, y_);
}

InputFrame PointerTracker::TakeFrame(Vec3 tilt) {
  InputFrame frame;
  bool changed = false;
  while (!queue_.empty()) {
    const Event& e = queue_.front();
    bool isChange = (e.kind == Kind::kPress && !down_) || (e.kind == Kind::kRelease && down_);
    if (isChange && changed) break;
    if (e.kind == Kind::kBack && frame.backReleased) break;
    switch (e.kind) {
      case Kind::kPress:
      case Kind::kRelease:
        if (isChange) {
          down_ = e.kind == Kind::kPress;
          changed = true;
        }
        x_ = e.x;
        y_ = e.y;
        break;
      case Kind::kMove:
        x_ = e.x;
        y_ = e.y;
        // Only travel with the pointer held turns anything: a mouse hovering before a click
        // must not arrive as a drag in the click's frame.
        if (down_) frame.moveX += e.dx;
        break;
      case Kind::kBack:
        frame.backReleased = true;
        break;
    }
    queue_.pop_front();
  }
  // Travel goes to the game in eighths of a reference pixel, far finer than a finger moves: a
  // recorded run keeps each frame's travel in a byte or two instead of a whole float.
  frame.moveX = std::round(frame.moveX * 8.0f) / 8.0f;
  frame.pointerDown = down_;
  frame.hovering = hovering_;
  frame.pointerX = x_;
  frame.pointerY = y_;
  frame.tilt = tilt;
  return frame;
}

}  // namespace engine
