#pragma once
// The portrait 1080×1920 logical frame fitted into a window of any shape, with bars where the
// shapes differ, and the way back from window points to reference pixels.
#include "engine/render/gl/RenderStats.h"

namespace engine {

struct Letterbox {
  int drawableWidth = 0, drawableHeight = 0;  ///< the window's drawable, in pixels
  FrameViewport viewport;                     ///< the frame inside it (GL: from the bottom-left)
  float scale = 1;                            ///< drawable pixels per reference pixel

  /// The largest frame of the reference shape that fits a drawable of `width` × `height`
  /// pixels, centred.
  static Letterbox Fit(int width, int height);
  /// Reference pixels (from the frame's top-left) of a point given in drawable pixels from the
  /// drawable's top-left; points in the bars fall outside 0..1080 × 0..1920.
  void ToReference(float drawableX, float drawableY, float& x, float& y) const;
};

/// The largest size of the shape of `width` × `height` that fits `maxWidth` × `maxHeight`,
/// never larger than `width` × `height` itself.
void FitPortrait(int width, int height, int maxWidth, int maxHeight, int& outWidth, int& outHeight);

}  // namespace engine
