/*
 * Turns meshes into OpenGL vertex arrays and finds them again through two maps: a mesh's address
 * leads to its content hash, and the hash leads to the uploaded copy with its count of users.
 * Get() fills both maps and uploads only when the hash is new. Once the weak pointer behind an
 * address has expired, Get() or Sweep() gives its use back, and the last use frees the copy. The
 * last answer is remembered across calls until BeginFrame() or Sweep() clears it.
 */
#include "engine/render/gl/MeshCache.h"

#include <algorithm>
#include <vector>

namespace engine {

MeshCache::~MeshCache() {
  for (auto& [hash, shared] : byContent_) Free(shared.gpu);
}

std::uint64_t MeshCache::ContentHash(const MeshData& data) {
  // FNV-1a over the raw geometry: equal meshes hash alike, whatever object holds them.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* bytes, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  // The counts go in first so that the borders between the arrays matter: the same three vectors
  // split as two positions and one normal, or one and two, would otherwise feed identical bytes.
  std::size_t counts[3] = {data.positions.size(), data.normals.size(), data.indices.size()};
  mix(counts, sizeof counts);
  mix(data.positions.data(), data.positions.size() * sizeof(Vec3));
  mix(data.normals.data(), data.normals.size() * sizeof(Vec3));
  mix(data.indices.data(), data.indices.size() * sizeof(std::uint32_t));
  return h;
}

GpuMesh MeshCache::Upload(const MeshData& data) {
  GpuMesh gpu;
  std::size_t n = data.positions.size();
  // Needs at least one position; Get() turns empty meshes away before calling this.
  Vec3 low = data.positions[0], high = data.positions[0];
  for (Vec3 p : data.positions) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  // The middle of the bounding box, with the farthest vertex giving the radius: vertices at x = 0
  // and x = 4 give centre 2 and radius 2.
  gpu.center = (low + high) * 0.5f;
  for (Vec3 p : data.positions) gpu.radius = std::max(gpu.radius, (p - gpu.center).Length());
  std::vector<float> interleaved(n * 6);
  for (std::size_t i = 0; i < n; ++i) {
    Vec3 p = data.positions[i];
    // Vertices beyond the end of the normals get one pointing along +Y, so a short or empty array
    // still fills every slot.
    Vec3 q = i < data.normals.size() ? data.normals[i] : Vec3{0, 1, 0};
    float* v = &interleaved[i * 6];
    v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = q.x, v[4] = q.y, v[5] = q.z;
  }
  glGenVertexArrays(1, &gpu.vertexArray);
  glBindVertexArray(gpu.vertexArray);
  glGenBuffers(1, &gpu.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), gl::Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), gl::Offset(3 * sizeof(float)));
  glGenBuffers(1, &gpu.indices);
  // The vertex array records this binding, so it has to be made while the array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  // An index past the last vertex would have the GPU read outside the buffer; it is taken as the
  // first vertex instead. Sixteen-bit indices are cheaper to fetch; every mesh the game builds
  // fits in them.
  if (n <= 0xFFFF) {
    std::vector<std::uint16_t> small(data.indices.size());
    for (std::size_t i = 0; i < small.size(); ++i)
      small[i] = static_cast<std::uint16_t>(data.indices[i] < n ? data.indices[i] : 0);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * 2), small.data(),
                 GL_STATIC_DRAW);
    gpu.indexType = GL_UNSIGNED_SHORT;
  } else {
    std::vector<std::uint32_t> large(data.indices.size());
    for (std::size_t i = 0; i < large.size(); ++i)
      large[i] = data.indices[i] < n ? data.indices[i] : 0;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(large.size() * 4), large.data(),
                 GL_STATIC_DRAW);
    gpu.indexType = GL_UNSIGNED_INT;
  }
  gpu.indexCount = static_cast<GLsizei>(data.indices.size());
  glBindVertexArray(0);
  return gpu;
}

void MeshCache::Free(GpuMesh& gpu) {
  glDeleteVertexArrays(1, &gpu.vertexArray);
  glDeleteBuffers(1, &gpu.vertices);
  glDeleteBuffers(1, &gpu.indices);
  // Zeroed names make a repeated Free() do nothing, since OpenGL ignores the name 0 when deleting.
  gpu = {};
}

const GpuMesh* MeshCache::Get(const Mesh& mesh) {
  if (!mesh || mesh->indices.empty() || mesh->positions.empty()) return nullptr;
  const MeshData* key = mesh.get();
  // Consecutive renderers (the segments of one ring) mostly share a mesh.
  if (key == lastPointer_) return lastGpu_;
  auto it = byPointer_.find(key);
  if (it != byPointer_.end() && it->second.mesh.expired()) {
    // The address was reused by a new mesh after the old one died.
    auto shared = byContent_.find(it->second.content);
    if (shared != byContent_.end() && --shared->second.users == 0) {
      Free(shared->second.gpu);
      byContent_.erase(shared);
    }
    byPointer_.erase(it);
    it = byPointer_.end();
  }
  if (it == byPointer_.end()) {
    std::uint64_t content = ContentHash(*mesh);
    // A fresh entry starts at zero users and is counted just below: two equal meshes at different
    // addresses end as one upload with two users.
    auto [shared, fresh] = byContent_.try_emplace(content);
    if (fresh) shared->second.gpu = Upload(*mesh);
    ++shared->second.users;
    it = byPointer_.emplace(key, Seen{mesh, content}).first;
  }
  lastPointer_ = key;
  // Elements of an unordered_map stay in place when it grows, so this pointer holds until its
  // entry is erased.
  lastGpu_ = &byContent_.at(it->second.content).gpu;
  return lastGpu_;
}

void MeshCache::Sweep() {
  // The remembered pointer may lead to a copy freed below, so it is dropped first.
  BeginFrame();
  for (auto it = byPointer_.begin(); it != byPointer_.end();) {
    if (!it->second.mesh.expired()) {
      ++it;
      continue;
    }
    auto shared = byContent_.find(it->second.content);
    if (shared != byContent_.end() && --shared->second.users == 0) {
      Free(shared->second.gpu);
      byContent_.erase(shared);
    }
    it = byPointer_.erase(it);
  }
}

}  // namespace engine
