// Static groups: the static colliders under one root as one kinematic compound of parts (a tower
// of rings), kept in step with the scene.
#include "engine/physics/Simulation.h"

namespace engine {
namespace physics_detail {

// Gathers the static colliders under one root into at most two kinematic Bullet objects, one solid
// and one trigger, whose compound holds a nested compound per anchor and the root's own colliders
// directly. Placing, removing or moving a collider edits the lists at once, may mark its part
// stale, and touches the layer. FinishTouched later chooses the stale parts' shapes, mends bounds
// and brings layers into or out of the Bullet world, so edits must be flushed before the
// simulation steps. SyncGroups then carries root motion over without touching the compounds.
Group& Simulation::GroupOf(GameObject& root) {
  auto it = groupByRoot_.find(&root);
  if (it != groupByRoot_.end()) return *it->second;
  auto g = std::make_unique<Group>();
  g->root = &root;
  g->pose = WorldPose(root);
  g->solid.group = g.get();
  g->trigger.group = g.get();
  g->trigger.trigger = true;
  g->slot = groups_.size();
  Group& ref = *g;
  groupByRoot_[&root] = &ref;
  groups_.push_back(std::move(g));
  return ref;
}

// A new part keeps index -1 until Place puts it in the root compound. Its slot is its position in
// parts_, which lets RemovePart take it out without a search.
Part& Simulation::PartOf(Layer& layer, GameObject& anchor) {
  std::unique_ptr<Part>& p = layer.parts[&anchor];
  if (!p) {
    p = std::make_unique<Part>();
    p->layer = &layer;
    p->anchor = &anchor;
    p->pose = LocalPose(anchor);
    p->slot = parts_.size();
    parts_.push_back(p.get());
  }
  return *p;
}

void Simulation::EnsureObject(Layer& layer) {
  if (layer.object) return;
  layer.root = std::make_unique<Compound>();
  std::unique_ptr<btCollisionObject> o;
  if (layer.trigger) {
    o = std::make_unique<btCollisionObject>();
    // The Bullet object keeps only a raw pointer to the compound, so the layer must own both.
    o->setCollisionShape(layer.root.get());
    o->setCollisionFlags(kTriggerFlags);
  } else {
    // Static colliders leave friction and bounce to the body that touches them.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, layer.root.get());
    // Bullet by default multiplies the two values of a pair, so 1 is neutral: a body with friction
    // 0.4 still gets 0.4.
    info.m_friction = 1;
    info.m_restitution = 1;
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                          btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    o = std::move(rb);
  }
  o->setUserPointer(&layer);
  layer.object = std::move(o);
}

void Simulation::Place(Leaf& leaf, const Target& t) {
  Group& g = GroupOf(*t.root);
  Layer& layer = leaf.trigger ? g.trigger : g.solid;
  EnsureObject(layer);
  leaf.layer = &layer;
  leaf.rel = t.rel;
  if (t.anchor) {
    Part& p = PartOf(layer, *t.anchor);
    leaf.part = &p;
    leaf.index = static_cast<int>(p.children.size());
    p.children.push_back(&leaf);
    if (p.index < 0) {
      // The root's tree takes the part with its first collider now and its whole bounds at the
      // flush, once the part's shape is chosen for all its colliders.
      ChooseShape(p);
      p.index = layer.root->Add(ToBt(p.pose), p.shape.get());
      layer.children.push_back({nullptr, &p});
    } else {
      // Twelve new colliders under one anchor thus cost two shape choices, one for the first and
      // one at the flush, instead of twelve.
      MarkStale(p);
    }
  } else {
    leaf.index = layer.root->Add(ToBt(Compose(t.rel, leaf.Offset())), leaf.shape.get());
    layer.children.push_back({&leaf, nullptr});
    leaf.part = nullptr;
  }
  Touch(layer);
}

void Simulation::Unplace(Leaf& leaf) {
  Layer& layer = *leaf.layer;
  if (Part* p = leaf.part) {
    // The last child fills the hole, as Bullet's own removal would; the part's shape is chosen
    // for what is left at the flush.
    const auto i = static_cast<std::size_t>(leaf.index);
    // Removing b from [a, b, c, d] leaves [a, d, c], with d's index now 1. Removing the last child
    // just assigns it to itself before the pop.
    p->children[i] = p->children.back();
    p->children[i]->index = leaf.index;
    p->children.pop_back();
    if (p->children.empty()) {
      RemovePart(*p);
    } else {
      MarkStale(*p);
    }
  } else {
    RemoveRootChild(layer, leaf.index);
  }
  ++layer.removals;
  // RemovePart may have destroyed the part by now, so its pointer must not be followed. The layer
  // lives on at least until the flush.
  leaf.layer = nullptr;
  leaf.part = nullptr;
  leaf.index = -1;
  Touch(layer);
}

// A part's compound may be shared with other parts, so it is not moved in place: the new rel is
// stored and read when the flush chooses a shape.
void Simulation::MoveLeaf(Leaf& leaf, const Pose& rel) {
  leaf.rel = rel;
  Layer& layer = *leaf.layer;
  if (Part* p = leaf.part) {
    MarkStale(*p);
  } else {
    layer.root->Move(leaf.index, ToBt(Compose(rel, leaf.Offset())));
  }
  Touch(layer);
}

// The flag keeps a part from being listed twice. The caller must also touch the layer, since the
// flush visits touched layers only.
void Simulation::MarkStale(Part& part) {
  if (part.stale) return;
  part.stale = true;
  part.layer->stale.push_back(&part);
}

// Returns true when the part got a different compound. The caller must then give it to the root
// compound at once, because letting go of the old one may have destroyed what the root still
// points to.
bool Simulation::ChooseShape(Part& part) {
  std::uint64_t hash = 0;
  PartShape shape = partShapes_.Get(part.children, hash);
  if (shape == part.shape) return false;
  const bool had = part.shape != nullptr;
  const std::uint64_t old = part.shapeHash;
  part.shape = std::move(shape);
  part.shapeHash = hash;
  if (had) partShapes_.Release(old);
  return true;
}

// Child order is part of the match, since contacts find their collider by child index. The hash
// only picks a bucket; shapes and transforms are then compared exactly. A live compound keeps its
// child shapes alive, so an equal address means the same shape.
PartShape PartShapes::Get(const std::vector<Leaf*>& children, std::uint64_t& hash) {
  poses_.clear();
  hash = children.size();
  for (const Leaf* leaf : children) {
    const Pose pose = Compose(leaf->rel, leaf->Offset());
    poses_.push_back(ToBt(pose));
    hash = Mix(hash, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(leaf->shape.get())));
    hash = Mix(Mix(Mix(hash, pose.p.x), pose.p.y), pose.p.z);
    hash = Mix(Mix(Mix(Mix(hash, pose.q.w), pose.q.x), pose.q.y), pose.q.z);
  }
  auto& bucket = buckets_[hash];
  const int n = static_cast<int>(children.size());
  for (const auto& entry : bucket) {
    PartShape live = entry.lock();
    if (!live || live->getNumChildShapes() != n) continue;
    bool same = true;
    for (int i = 0; i < n && same; ++i)
      same = live->getChildShape(i) == children[static_cast<std::size_t>(i)]->shape.get() &&
             live->getChildTransform(i) == poses_[static_cast<std::size_t>(i)];
    if (same) return live;
  }
  auto made = std::make_shared<PartCompound>(n);
  for (std::size_t i = 0; i < children.size(); ++i) made->Add(poses_[i], children[i]->shape);
  bucket.push_back(made);
  return made;
}

// Call this after the last owner has let go, as only expired entries are erased. With make_shared,
// a dead compound's storage stays allocated until its weak entry goes too.
void PartShapes::Release(std::uint64_t hash) {
  auto it = buckets_.find(hash);
  if (it == buckets_.end()) return;
  std::erase_if(it->second, [](const std::weak_ptr<PartCompound>& e) { return e.expired(); });
  if (it->second.empty()) buckets_.erase(it);
}

// Bullet fills the gap with its last child, and the list must do the same: removing child 1 of 5
// moves child 4 to index 1.
void Simulation::RemoveRootChild(Layer& layer, int index) {
  layer.root->removeChildShapeByIndex(index);
  const auto i = static_cast<std::size_t>(index);
  layer.children[i] = layer.children.back();
  Slot& moved = layer.children[i];
  if (moved.leaf) {
    moved.leaf->index = index;
  } else {
    moved.part->index = index;
  }
  layer.children.pop_back();
}

void Simulation::RemovePart(Part& part) {
  Layer& layer = *part.layer;
  if (part.stale) std::erase(layer.stale, &part);
  RemoveRootChild(layer, part.index);
  parts_[part.slot] = parts_.back();
  parts_[part.slot]->slot = part.slot;
  parts_.pop_back();
  // Copied because the erase destroys the part, while the release has to come after it to find the
  // compound expired.
  const std::uint64_t hash = part.shapeHash;
  layer.parts.erase(part.anchor);  // the part goes with its shape reference
  partShapes_.Release(hash);
}

// Lists a layer once per flush. Raising touchStamp_ at the end of a flush unmarks all layers
// without visiting them.
void Simulation::Touch(Layer& layer) {
  if (layer.touched == touchStamp_) return;
  layer.touched = touchStamp_;
  touched_.push_back(&layer);
}

void Simulation::FinishTouched() {
  if (touched_.empty()) return;
  std::vector<Group*> emptied;
  for (Layer* layer : touched_) {
    if (layer->Empty()) {
      if (layer->inWorld) RemoveLayer(*layer);
      emptied.push_back(layer->group);
      continue;
    }
    for (Part* p : layer->stale) {
      p->stale = false;
      // Replacement comes before the rebuild or tidy below, which read the bounds of the children.
      if (ChooseShape(*p)) layer->root->Replace(p->index, p->shape.get());
    }
    layer->stale.clear();
    // The root's bounds only grow as children go; recomputing them once as many have gone as
    // remain keeps a ring pass from costing a pass over the whole tower.
    if (layer->removals > layer->children.size()) {
      layer->root->Rebuild();
      layer->removals = 0;
    } else {
      layer->root->Tidy();
    }
    if (layer->inWorld) {
      // Bullet is set not to refresh the bounds of sleeping objects, so a changed compound has to
      // be reported here.
      dynamics_.updateSingleAabb(layer->object.get());
    } else {
      AddLayer(*layer);
    }
  }
  touched_.clear();
  ++touchStamp_;
  for (Group* g : emptied) {
    auto it = groupByRoot_.find(g->root);
    if (it == groupByRoot_.end() || it->second != g) continue;  // both its layers were listed
    if (g->solid.Empty() && g->trigger.Empty()) DropGroup(*g);
  }
}

void Simulation::AddLayer(Layer& layer) {
  const btTransform t = ToBt(layer.group->pose);
  layer.object->setWorldTransform(t);
  // Bullet derives a kinematic body's velocity from the difference between these two transforms;
  // setting both lets the layer enter at rest.
  layer.object->setInterpolationWorldTransform(t);
  if (layer.trigger) {
    dynamics_.addCollisionObject(layer.object.get(), kStaticGroup, kStaticMask);
    // Moves update its bounds by hand, so Bullet need not visit it at every step.
    layer.object->setActivationState(ISLAND_SLEEPING);
  } else {
    // Bullet files a kinematic body under its static filter by default, so groups do not collide
    // with one another.
    dynamics_.addRigidBody(btRigidBody::upcast(layer.object.get()));
  }
  layer.inWorld = true;
}

void Simulation::RemoveLayer(Layer& layer) {
  if (layer.trigger) {
    dynamics_.removeCollisionObject(layer.object.get());
  } else {
    dynamics_.removeRigidBody(btRigidBody::upcast(layer.object.get()));
  }
  layer.inWorld = false;
}

// Both layers must have left the Bullet world, since the group owns their objects. The slot is
// copied first because the move assignment may destroy the group.
void Simulation::DropGroup(Group& group) {
  groupByRoot_.erase(group.root);
  const std::size_t slot = group.slot;
  groups_[slot] = std::move(groups_.back());
  groups_[slot]->slot = slot;
  groups_.pop_back();
}

void Simulation::SyncGroups() {
  for (auto& g : groups_) {
    const Pose now = WorldPose(*g->root);
    const bool moved = !(now == g->pose);
    if (moved) {
      g->pose = now;
      const btTransform t = ToBt(now);
      if (g->solid.inWorld) {
        // The interpolation transform is left at the old pose, so Bullet sees the root's velocity.
        // Activation is forced because Bullet otherwise ignores the request for kinematic objects.
        g->solid.object->setWorldTransform(t);
        g->solid.object->activate(true);
      }
      if (g->trigger.inWorld) {
        g->trigger.object->setWorldTransform(t);
        dynamics_.updateSingleAabb(g->trigger.object.get());
      }
    } else if (!g->movedLastStep && g->solid.inWorld && g->solid.object->isActive()) {
      // Still for two steps: its kinematic velocity is zero again and Bullet may skip it.
      g->solid.object->setActivationState(ISLAND_SLEEPING);
    }
    // A root that moves at step 5 and then rests stays active through step 6, where its velocity
    // becomes zero, and is put to sleep at step 7.
    g->movedLastStep = moved;
  }
}

// An anchor's move shifts one child of the root compound; the nested compound is in the anchor's
// frame and stays as it is.
void Simulation::VerifyPart(Part& part) {
  const Pose now = LocalPose(*part.anchor);
  if (now == part.pose) return;
  part.pose = now;
  part.layer->root->Move(part.index, ToBt(now));
  Touch(*part.layer);
}

// The anchor's own pose is left to VerifyPart. Without rotations, an object at (1, 0, 0) under a
// parent at (0, 2, 0) under the anchor gives (1, 2, 0), wherever the anchor stands.
void Simulation::VerifyLeaf(Leaf& leaf) {
  if (!leaf.part || leaf.object == leaf.part->anchor) return;
  const Pose now = RelativeTo(*leaf.object, *leaf.part->anchor);
  if (!(now == leaf.rel)) MoveLeaf(leaf, now);
}

}  // namespace physics_detail
}  // namespace engine
