/*
 * Fits the game's frame into a drawable of any size and maps points on that drawable back into the
 * frame. Both directions use the one stored viewport, so what is drawn and what is touched agree.
 */
#include "engine/app/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine {

Letterbox Letterbox::Fit(int width, int height, const Insets& safe) {
  Letterbox box;
  box.drawableWidth = std::max(width, 1);
  box.drawableHeight = std::max(height, 1);
  ScreenFit fit = FitScreen(box.drawableWidth, box.drawableHeight, safe);
  // GL counts the viewport's rows from the bottom.
  box.viewport = {fit.x, box.drawableHeight - fit.y - fit.height, fit.width, fit.height};
  box.scale = fit.scale;
  box.frame = fit.frame;
  return box;
}

// With a drawable 1000 pixels high and a viewport 700 high at y 100, the frame's top edge lies 200
// pixels down.
void Letterbox::ToReference(float drawableX, float drawableY, float& x, float& y) const {
  // The viewport is stored from the bottom; pointer positions come from the top.
  float top = static_cast<float>(drawableHeight - viewport.y - viewport.height);
  float sx = static_cast<float>(viewport.width) / frame.width;
  float sy = static_cast<float>(viewport.height) / frame.height;
  x = (drawableX - static_cast<float>(viewport.x)) / sx;
  y = (drawableY - top) / sy;
}

// Fits by height first, then by width if the result is still too wide: 1000 × 2000 into 400 × 1000
// gives 500 × 1000, then 400 × 800.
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
