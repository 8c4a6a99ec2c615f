#pragma once
// GPU copies of meshes. A mesh is uploaded the first time it is drawn; meshes with identical
// geometry share one copy (so that a scene that builds the same wedge twice still batches), and
// copies whose meshes are all gone are freed by Sweep().
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/render/gl/GlHeaders.h"

namespace engine {

/// One uploaded mesh: vertex array with positions (location 0) and normals (location 1).
struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_SHORT;
  /// A sphere around every vertex, in the mesh's own space, for culling.
  Vec3 center;
  float radius = 0;
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  /// The GPU copy of `mesh`, uploading it on first sight; nullptr for an empty mesh.
  const GpuMesh* Get(const Mesh& mesh);
  /// Starts a frame: meshes may have come and gone since the last one.
  void BeginFrame() {
    lastPointer_ = nullptr;
    lastGpu_ = nullptr;
  }
  /// Frees copies whose meshes are all gone.
  void Sweep();
  /// Uploaded copies (shared geometry counts once).
  std::size_t Size() const { return byContent_.size(); }

 private:
  struct Shared {
    GpuMesh gpu;
    int users = 0;
  };
  struct Seen {
    std::weak_ptr<const MeshData> mesh;
    std::uint64_t content = 0;
  };
  static std::uint64_t ContentHash(const MeshData& data);
  static GpuMesh Upload(const MeshData& data);
  static void Free(GpuMesh& gpu);

  std::unordered_map<const MeshData*, Seen> byPointer_;
  std::unordered_map<std::uint64_t, Shared> byContent_;
  const MeshData* lastPointer_ = nullptr;
  const GpuMesh* lastGpu_ = nullptr;
};

}  // namespace engine
