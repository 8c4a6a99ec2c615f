#pragma once
// What a renderer draws, kept from frame to frame: the world's mesh renderers and particle
// systems, followed through the world's change journal instead of a walk over every object.
//
// An object with many children (a tower of rings) is a column: its children are kept sorted by
// their height in its frame, each with the renderers of its subtree and a bound around its place
// on the column's axis, so that a frame looks only at the children whose slice of the column can
// meet the view. Everything else is a short flat list. Entries hold their object's handle and
// are checked before use, so nothing stale is ever touched.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace engine {

class MeshRenderer;
class ParticleSystem;

/// A plane of the view volume: a·x + b·y + c·z + d is the distance of (x, y, z) inside it.
struct ViewPlane {
  float a, b, c, d;
};

class DrawIndex {
 public:
  /// Children from which an object is treated as a column.
  static constexpr std::size_t kColumnChildren = 32;

  /// Catches up with what changed in `world` since the last call.
  void Update(World& world);
  /// The shown mesh renderers that may be in the view bounded by `planes`, in creation order.
  /// Pointers are valid until the world changes.
  void Visible(const ViewPlane planes[6], std::vector<MeshRenderer*>& out);
  /// The shown particle systems, in creation order (valid until the world changes).
  void Particles(std::vector<ParticleSystem*>& out);

  /// Columns found, children of columns looked at in the last Visible(), flat entries (for tests
  /// and the benchmark).
  std::size_t Columns() const { return columns_.size(); }
  std::size_t LastExamined() const { return lastExamined_; }
  /// Mesh renderers of columns left out of the last Visible() without being looked at.
  std::size_t LastSkipped() const { return lastSkipped_; }
  std::size_t FlatSize() const { return flat_.size(); }

 private:
  template <class T>
  struct Entry {
    ObjectRef owner;
    T* component = nullptr;
    std::uint64_t order = 0;
  };
  struct Child {
    ObjectRef object;
    float key = 0;    // local height on the column's axis
    float reach = 0;  // distance from its axis point that holds all its meshes
    bool dirty = true;
    std::vector<Entry<MeshRenderer>> meshes;
    std::vector<Entry<ParticleSystem>> particles;
  };
  struct Column {
    ObjectRef object;
    std::vector<Child> children;  // highest key first
    std::unordered_map<const GameObject*, std::size_t> byObject;
    std::vector<std::size_t> dirty;  // children whose entries must be read again
    float maxReach = 0;
    std::size_t meshes = 0;  // in all its children's entries
    bool unsorted = false;
  };

  void Rebuild(World& world);
  void Place(GameObject& object);
  void AddFlat(GameObject& object);
  void RefreshChild(Column& column, Child& child);
  void MarkDirty(Column& column, std::size_t index);
  void RemoveFromFlat(GameObject& top);
  void SortColumn(Column& column);
  Column* ColumnOf(const GameObject* object);
  float MeshRadius(const MeshRenderer& renderer);

  World::JournalCursor cursor_ = 0;
  std::uint64_t worldId_ = 0;
  bool rebuild_ = false;
  std::vector<Column> columns_;
  std::unordered_map<const GameObject*, std::size_t> columnByObject_;
  std::vector<Entry<MeshRenderer>> flat_;
  std::vector<Entry<ParticleSystem>> flatParticles_;
  std::unordered_set<const Component*> inFlat_;
  struct Radius {
    std::weak_ptr<const MeshData> mesh;
    float radius = 0;
  };
  std::unordered_map<const void*, Radius> meshRadius_;
  std::vector<std::pair<std::uint64_t, MeshRenderer*>> visible_;
  std::vector<std::pair<std::uint64_t, ParticleSystem*>> particles_;
  std::size_t lastExamined_ = 0;
  std::size_t lastSkipped_ = 0;
};

}  // namespace engine
