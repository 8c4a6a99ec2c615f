#pragma once
// Triangle meshes: shared, immutable geometry that renderers draw and colliders can be built from.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshData {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;          ///< one per position
  std::vector<std::uint32_t> indices; ///< three per triangle, counter-clockwise seen from outside
};

using Mesh = std::shared_ptr<const MeshData>;

namespace meshes {

/// A box centred on the origin.
Mesh Box(Vec3 size);
/// A UV sphere centred on the origin.
Mesh Sphere(float radius, int rings = 16, int segments = 24);
/// An upright cylinder centred on the origin.
Mesh Cylinder(float radius, float height, int segments = 32);
/// A piece of a flat ring (an annulus sector) of the given height, centred vertically on y = 0.
/// Angles are degrees about +y measured from +z toward +x, so a wedge from 0 to 30 starts in
/// front and turns clockwise seen from above.
Mesh RingWedge(float innerRadius, float outerRadius, float height, float startDegrees,
               float endDegrees, int steps = 6);

}  // namespace meshes
}  // namespace engine
