#pragma once
// Rectangles in the 1080×1920 reference frame ((0, 0) at the top left).

namespace engine {

/// A rectangle in reference pixels.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  float CenterX() const { return x + w * 0.5f; }
  float CenterY() const { return y + h * 0.5f; }
};

}  // namespace engine
