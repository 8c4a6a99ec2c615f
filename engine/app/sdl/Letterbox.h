#pragma once
// The game's frame in a window of any shape (ScreenFrame.h: the screen's own shape from 3:4 to
// 9:21, the layout's between bars beyond that or on a landscape desktop), and the way back from
// window points to the frame's reference pixels.
#include "engine/render/gl/RenderStats.h"
#include "engine/ui/ScreenFrame.h"

namespace engine {

struct Letterbox {
  int drawableWidth = 0, drawableHeight = 0;  ///< the window's drawable, in pixels
  FrameViewport viewport;                     ///< the frame inside it (GL: from the bottom-left)
  float scale = 1;                            ///< drawable pixels per reference pixel
  ScreenFrame frame;                          ///< the frame in reference pixels, safe area and all

  /// The frame a drawable of `width` × `height` pixels shows, `safe` pixels on each side kept
  /// by the screen (a notch, rounded corners, the gesture bar).
  static Letterbox Fit(int width, int height, const Insets& safe = {});
  /// Reference pixels (from the frame's top-left) of a point given in drawable pixels from the
  /// drawable's top-left; points in the bars fall outside the frame.
  void ToReference(float drawableX, float drawableY, float& x, float& y) const;
};

/// The largest size of the shape of `width` × `height` that fits `maxWidth` × `maxHeight`,
/// never larger than `width` × `height` itself.
void FitPortrait(int width, int height, int maxWidth, int maxHeight, int& outWidth, int& outHeight);

}  // namespace engine
