#include "engine/app/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine {

Letterbox Letterbox::Fit(int width, int height) {
  Letterbox box;
  box.drawableWidth = std::max(width, 1);
  box.drawableHeight = std::max(height, 1);
  auto w = static_cast<float>(box.drawableWidth), h = static_cast<float>(box.drawableHeight);
  box.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
  int vw = std::max(1, static_cast<int>(std::lround(kReferenceWidth * box.scale)));
  int vh = std::max(1, static_cast<int>(std::lround(kReferenceHeight * box.scale)));
  vw = std::min(vw, box.drawableWidth);
  vh = std::min(vh, box.drawableHeight);
  // Whole pixels both ways; the scale follows the height, which sets the interface's size.
  box.viewport = {(box.drawableWidth - vw) / 2, (box.drawableHeight - vh) / 2, vw, vh};
  box.scale = static_cast<float>(vh) / kReferenceHeight;
  return box;
}

void Letterbox::ToReference(float drawableX, float drawableY, float& x, float& y) const {
  // The viewport is stored from the bottom; pointer positions come from the top.
  float top = static_cast<float>(drawableHeight - viewport.y - viewport.height);
  float sx = static_cast<float>(viewport.width) / kReferenceWidth;
  float sy = static_cast<float>(viewport.height) / kReferenceHeight;
  x = (drawableX - static_cast<float>(viewport.x)) / sx;
  y = (drawableY - top) / sy;
}

void FitPortrait(int width, int height, int maxWidth, int maxHeight, int& outWidth,
                 int& outHeight) {
  float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  int h = std::min(height, maxHeight);
  int w = static_cast<int>(std::lround(static_cast<float>(h) * aspect));
  if (w > maxWidth) {
    w = maxWidth;
    h = static_cast<int>(std::lround(static_cast<float>(w) / aspect));
  }
  outWidth = std::max(w, 1);
  outHeight = std::max(h, 1);
}

}  // namespace engine
