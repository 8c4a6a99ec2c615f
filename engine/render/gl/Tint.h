#pragma once
// A see-through colour laid over the whole frame (the shade behind a panel), folded into what
// is drawn under it instead of being drawn as one more full-screen layer: blending a colour s of
// opacity a over a pixel c gives c·(1 − a) + s·a, the same affine change of every channel for
// every pixel, which commutes with blending anything else first.
#include <algorithm>

#include "engine/core/Color.h"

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
  /// `c` as it looks under the tint (its opacity unchanged). The frame clamps a colour before a
  /// shade goes over it, so the tint does too.
  Color Apply(Color c) const {
    auto one = [this](float v, int i) { return std::clamp(v, 0.0f, 1.0f) * scale[i] + offset[i]; };
    return {one(c.r, 0), one(c.g, 1), one(c.b, 2), c.a};
  }
};

}  // namespace engine
