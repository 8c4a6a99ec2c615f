#pragma once
// Column-major 4×4 matrices for the renderer, and the camera's view and projection.
//
// The engine's axes are left-handed in GL terms (x right, y up, z forward, away from the viewer),
// so the projection keeps +z as the viewing direction instead of GL's customary -z: a point at
// +x in front of the camera lands on the right half of the screen.
#include "engine/core/Math.h"

namespace engine {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  ///< column-major

  /// Element at row `r`, column `c`.
  float& At(int r, int c) { return m[c * 4 + r]; }
  float At(int r, int c) const { return m[c * 4 + r]; }
  /// Matrix product: (a * b) applies b first.
  Mat4 operator*(const Mat4& o) const;
  /// This matrix applied to (p, w).
  Vec4 Transform(Vec3 p, float w = 1) const;
};

/// Perspective projection looking along +z: near maps to NDC z = -1, far to +1.
Mat4 PerspectiveLH(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
/// World-to-view transform of a camera at `position` turned by `rotation`: in view space the
/// camera looks along +z with +x to its right and +y up.
Mat4 ViewFromPose(Vec3 position, Quat rotation);

}  // namespace engine
