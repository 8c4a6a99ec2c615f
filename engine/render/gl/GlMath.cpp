/*
 * Does the matrix arithmetic behind the camera: products, applying a matrix to a point, and the
 * projection and view matrices. Mat4 starts as the identity, so the two builders set only the
 * elements that differ.
 */
#include "engine/render/gl/GlMath.h"

#include <cmath>

namespace engine {

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
      r.At(row, c) = s;
    }
  return r;
}

Vec4 Mat4::Transform(Vec3 p, float w) const {
  return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3) * w,
          At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3) * w,
          At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3) * w,
          At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3) * w};
}

Mat4 PerspectiveLH(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
  float f = 1.0f / std::tan(verticalFovDegrees * kDegToRad * 0.5f);
  Mat4 p;
  p.m[0] = f / aspect;
  p.m[5] = f;
  // These two map depth before the divide by w: with near 1 and far 3 they are 2 and -3, so z = 1
  // gives -1 / 1 and z = 3 gives 3 / 3.
  p.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  p.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
  // Puts view z into w, so the divide shrinks distant points.
  p.At(3, 2) = 1;
  p.At(3, 3) = 0;
  return p;
}

Mat4 ViewFromPose(Vec3 position, Quat rotation) {
  // The inverse of a rigid pose: rotate back, after moving the camera to the origin.
  Quat inv = rotation.Inverse();
  Vec3 cols[3] = {inv * Vec3{1, 0, 0}, inv * Vec3{0, 1, 0}, inv * Vec3{0, 0, 1}};
  Mat4 v;
  for (int c = 0; c < 3; ++c) {
    v.At(0, c) = cols[c].x;
    v.At(1, c) = cols[c].y;
    v.At(2, c) = cols[c].z;
  }
  Vec3 t = inv * (-position);
  v.At(0, 3) = t.x;
  v.At(1, 3) = t.y;
  v.At(2, 3) = t.z;
  return v;
}

}  // namespace engine
