/*
 * Builds box, sphere, cylinder and ring wedge meshes around the origin, with y as the axis of the
 * round ones. Apart from the sphere, which shares vertices in a grid, the shapes are put together
 * from Quad calls with corners from OnCircle. Corner order matters throughout, as it decides which
 * way a face and its normal point.
 */
#include "engine/render/Mesh.h"

#include <cmath>

namespace engine::meshes {

namespace {

// Adds a flat-shaded quad a-b-c-d (counter-clockwise seen from outside).
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  // The normal comes from a, b and c alone, so d should lie in their plane. Corners are not shared
  // between quads, which keeps edges hard: a box has 24 vertices for its 8 corners.
  Vec3 n = Cross(b - a, c - a).Normalized();
  auto base = static_cast<std::uint32_t>(m.positions.size());
  for (Vec3 p : {a, b, c, d}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Zero degrees points along +z and 90 along +x, so angles grow counter-clockwise seen from above.
Vec3 OnCircle(float radius, float degrees, float y) {
  float r = degrees * kDegToRad;
  return {std::sin(r) * radius, y, std::cos(r) * radius};
}

}  // namespace

Mesh Box(Vec3 size) {
  auto m = std::make_shared<MeshData>();
  m->name = "Box";
  Vec3 h = size * 0.5f;
  Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
               {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  Quad(*m, p[0], p[3], p[2], p[1]);  // back (-z)
  Quad(*m, p[4], p[5], p[6], p[7]);  // front (+z)
  Quad(*m, p[0], p[4], p[7], p[3]);  // left
  Quad(*m, p[1], p[2], p[6], p[5]);  // right
  Quad(*m, p[3], p[7], p[6], p[2]);  // top
  Quad(*m, p[0], p[1], p[5], p[4]);  // bottom
  return m;
}

// Lays out rings + 1 rows of segments + 1 vertices, the last of a row repeating the first place to
// close the seam: 8 rings and 16 segments give 9 * 17 = 153. Both counts are divisors and must be
// at least 1.
Mesh Sphere(float radius, int rings, int segments) {
  auto m = std::make_shared<MeshData>();
  m->name = "Sphere";
  for (int r = 0; r <= rings; ++r) {
    float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 n{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
      m->positions.push_back(n * radius);
      m->normals.push_back(n);
    }
  }
  auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      std::uint32_t a = r * row + s, b = a + row;
      // Two triangles per cell, wound to face outward. In the rows at the poles one of the two has
      // no area, as its corners meet in a point.
      for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m->indices.push_back(i);
    }
  return m;
}

Mesh Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<MeshData>();
  m->name = "Cylinder";
  float h = height * 0.5f;
  for (int s = 0; s < segments; ++s) {
    float a0 = 360.0f * static_cast<float>(s) / static_cast<float>(segments);
    float a1 = 360.0f * static_cast<float>(s + 1) / static_cast<float>(segments);
    Quad(*m, OnCircle(radius, a0, -h), OnCircle(radius, a1, -h), OnCircle(radius, a1, h),
         OnCircle(radius, a0, h));
    // The side is round: each corner takes the outward normal of its own angle, not the facet's.
    std::size_t first = m->normals.size() - 4;
    for (std::size_t k = 0; k < 4; ++k) {
      Vec3 p = m->positions[first + k];
      m->normals[first + k] = Vec3{p.x, 0, p.z}.Normalized();
    }
    Vec3 top{0, h, 0}, bottom{0, -h, 0};
    // The centre is passed twice, so the quad's second triangle has no area and the cap is a fan
    // of single triangles. The bottom swaps the angles to face down.
    Quad(*m, top, OnCircle(radius, a0, h), OnCircle(radius, a1, h), top);
    Quad(*m, bottom, OnCircle(radius, a1, -h), OnCircle(radius, a0, -h), bottom);
  }
  return m;
}

// Angles must rise from startDegrees to endDegrees, or the faces turn inward. From 0 to 90 in 3
// steps the cuts fall at 0, 30, 60 and 90. The curved walls keep flat facet normals, unlike the
// cylinder's side.
Mesh RingWedge(float innerRadius, float outerRadius, float height, float startDegrees,
               float endDegrees, int steps) {
  auto m = std::make_shared<MeshData>();
  m->name = "RingWedge";
  float h = height * 0.5f;
  for (int s = 0; s < steps; ++s) {
    float a0 = startDegrees + (endDegrees - startDegrees) * static_cast<float>(s) / static_cast<float>(steps);
    float a1 = startDegrees + (endDegrees - startDegrees) * static_cast<float>(s + 1) / static_cast<float>(steps);
    Quad(*m, OnCircle(innerRadius, a0, h), OnCircle(outerRadius, a0, h), OnCircle(outerRadius, a1, h),
         OnCircle(innerRadius, a1, h));  // top
    Quad(*m, OnCircle(innerRadius, a1, -h), OnCircle(outerRadius, a1, -h),
         OnCircle(outerRadius, a0, -h), OnCircle(innerRadius, a0, -h));  // bottom
    Quad(*m, OnCircle(outerRadius, a0, -h), OnCircle(outerRadius, a1, -h),
         OnCircle(outerRadius, a1, h), OnCircle(outerRadius, a0, h));  // outer wall
    Quad(*m, OnCircle(innerRadius, a1, -h), OnCircle(innerRadius, a0, -h),
         OnCircle(innerRadius, a0, h), OnCircle(innerRadius, a1, h));  // inner wall
  }
  // The steps leave both ends open; these two quads close them, the first facing back from the
  // start and the second onward from the end.
  Quad(*m, OnCircle(innerRadius, startDegrees, -h), OnCircle(outerRadius, startDegrees, -h),
       OnCircle(outerRadius, startDegrees, h), OnCircle(innerRadius, startDegrees, h));
  Quad(*m, OnCircle(outerRadius, endDegrees, -h), OnCircle(innerRadius, endDegrees, -h),
       OnCircle(innerRadius, endDegrees, h), OnCircle(outerRadius, endDegrees, h));
  return m;
}

}  // namespace engine::meshes
