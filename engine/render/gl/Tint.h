#pragma once
// A see-through colour laid over the whole frame (the shade behind a panel), folded into what
// is drawn under it instead of being drawn as one more full-screen layer: blending a colour s of
// opacity a over a pixel c gives c·(1 − a) + s·a, the same affine change of every channel for
// every pixel, which commutes with blending anything else first.
#include "engine/ui/Widgets.h"

namespace engine {

struct Tint {
  float scale[3] = {1, 1, 1};
  float offset[3] = {0, 0, 0};

  /// The tint of `shade` blended over the frame.
  static Tint Of(Color shade) {
    float a = shade.a;
    return {{1 - a, 1 - a, 1 - a}, {shade.r * a, shade.g * a, shade.b * a}};
  }
  /// This tint, then `later` over it.
  Tint Then(const Tint& later) const {
    Tint t;
    for (int i = 0; i < 3; ++i) {
      t.scale[i] = scale[i] * later.scale[i];
      t.offset[i] = offset[i] * later.scale[i] + later.offset[i];
    }
    return t;
  }
  /// `c` as it looks under the tint (its opacity unchanged).
  Color Apply(Color c) const {
    return {c.r * scale[0] + offset[0], c.g * scale[1] + offset[1], c.b * scale[2] + offset[2], c.a};
  }
  bool Identity() const {
    return scale[0] == 1 && scale[1] == 1 && scale[2] == 1 && offset[0] == 0 && offset[1] == 0 &&
           offset[2] == 0;
  }
};

}  // namespace engine
