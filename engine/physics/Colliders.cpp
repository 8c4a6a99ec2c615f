// Colliders coming and going: their shapes, and their first placement.
#include "engine/physics/Simulation.h"

namespace engine {
namespace physics_detail {

// Checks the settings, then makes a leaf around a shape from the cache. A refused collider keeps a
// null leaf_, which CollectMembers and RemoveCollider both skip.
void Simulation::AddCollider(Collider& collider) {
  ShapeCache::Key key;
  const std::vector<Vec3>* points = nullptr;
  const char* problem = nullptr;
  if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
    key.kind = 0;
    key.radius = sphere->radius;
    // Written as a negation so that a NaN radius is refused too.
    if (!(sphere->radius > 0)) problem = "a radius of zero or less";
  } else if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
    key.kind = 1;
    key.size = box->size;
    if (!(std::min({box->size.x, box->size.y, box->size.z}) > 0)) problem = "a size of zero";
  } else if (auto* hull = dynamic_cast<ConvexHullCollider*>(&collider)) {
    key.kind = 2;
    if (!hull->points.empty()) {
      key.points = hull->points;
      points = &hull->points;
    } else if (hull->mesh && !hull->mesh->positions.empty()) {
      // Keyed by the mesh's address instead of its positions, so colliders sharing a mesh get
      // equal keys.
      key.mesh = hull->mesh.get();
      points = &hull->mesh->positions;
    } else {
      problem = "no points";
    }
  } else {
    problem = "no shape the physics world knows";
  }
  if (problem) {
    world_.GetLog().Error(collider.TypeName() + " on '" + collider.Object().Name() + "' has " +
                          problem + "; it does not collide");
    return;
  }
  auto leaf = std::make_unique<Leaf>();
  leaf->component = &collider;
  leaf->object = &collider.Object();
  // Report orders each pair and the whole contact list by serial, so deliveries follow creation
  // order and not memory addresses.
  leaf->serial = nextSerial_++;
  leaf->trigger = collider.isTrigger;
  leaf->center = collider.center;
  leaf->shape = shapes_.Get(key, points, leaf->shapeHash);
  leaf->slot = static_cast<std::uint32_t>(leaves_.size());
  *collider.leaf_ = leaf.get();
  MarkFresh(*leaf);
  leaves_.push_back(std::move(leaf));
}

void Simulation::MarkFresh(Leaf& leaf) {
  // The flag keeps a leaf from being listed twice in fresh_.
  if (leaf.fresh) return;
  leaf.fresh = true;
  fresh_.push_back(&leaf);
}

void Simulation::RemoveCollider(Collider& collider) {
  Leaf* leaf = *collider.leaf_;
  if (!leaf) return;
  *collider.leaf_ = nullptr;
  if (leaf->fresh) {
    // It is still listed for its first scan; rather than search the list, re-read everything.
    for (Leaf* l : fresh_) l->fresh = false;
    fresh_.clear();
    full_ = true;
  }
  if (leaf->layer) Unplace(*leaf);
  if (Body* b = leaf->body) {
    std::erase_if(b->members, [&](const Body::Member& m) { return m.leaf == leaf; });
    // Must come before the shape is released: the rebuild drops the body's use of this leaf's
    // shape, alone or inside a compound.
    Rebuild(*b, b->inWorld);
  }
  // Copied out because the leaf is gone by the time Release needs the hash.
  const std::uint64_t hash = leaf->shapeHash;
  const std::uint32_t slot = leaf->slot;
  leaves_[slot] = std::move(leaves_.back());
  leaves_[slot]->slot = slot;
  leaves_.pop_back();  // the leaf goes with its shape reference
  shapes_.Release(hash);
}

}  // namespace physics_detail
}  // namespace engine
