// Following the scene: what the world's journal says changed is read again, and only that.
#include "engine/physics/Simulation.h"

namespace engine {
namespace physics_detail {

void Simulation::FollowScene() {
  const World::ChangeSpan changes = world_.ChangesSince(cursor_);
  cursor_ = world_.JournalEnd();
  if (full_ || !changes.complete) {
    Rescan();
    return;
  }
  bool structural = bodiesChanged_ || !fresh_.empty();
  for (const Change* c = changes.begin; c != changes.end && !structural; ++c)
    structural = (c->kinds & (kChangeShown | kChangeParent | kChangeRemoved)) != 0;
  if (structural) RescanChanged(changes);
  for (const Change* c = changes.begin; c != changes.end; ++c)
    if (c->kinds & kChangePose)
      if (GameObject* o = c->object.Get(); o && !o->IsRemoved()) FollowPose(*o);
}

void Simulation::Rescan() {
  full_ = false;
  bodiesChanged_ = false;
  ++stamp_;
  // Bodies first: they claim the colliders of their subtrees; the rest are static.
  for (auto& b : bodies_) ScanBody(*b);
  memoParent_ = nullptr;
  for (std::size_t i = 0; i < leaves_.size(); ++i)
    if (leaves_[i]->claim != stamp_) ScanStatic(*leaves_[i]);
  for (Part* p : parts_) VerifyPart(*p);
  for (std::size_t i = 0; i < leaves_.size(); ++i)
    if (leaves_[i]->layer) VerifyLeaf(*leaves_[i]);
  for (Leaf* l : fresh_) l->fresh = false;
  fresh_.clear();
}

void Simulation::RescanChanged(const World::ChangeSpan& changes) {
  ++stamp_;
  affected_.clear();
  // Bodies are few: all of them claim their colliders again, and what they let go is re-read.
  for (auto& b : bodies_) ScanBody(*b);
  bodiesChanged_ = false;
  for (Leaf* l : fresh_) {
    l->fresh = false;
    affected_.push_back(l);
  }
  fresh_.clear();
  for (const Change* c = changes.begin; c != changes.end; ++c)
    if (c->kinds & (kChangeShown | kChangeParent | kChangeRemoved))
      if (GameObject* o = c->object.Get()) CollectLeaves(*o, affected_);
  // In registration order, as a full scan would place them: the compounds come out the same.
  std::sort(affected_.begin(), affected_.end(), [](const Leaf* a, const Leaf* b) { return a->slot < b->slot; });
  affected_.erase(std::unique(affected_.begin(), affected_.end()), affected_.end());
  memoParent_ = nullptr;
  for (Leaf* leaf : affected_)
    if (leaf->claim != stamp_) ScanStatic(*leaf);
  for (Leaf* leaf : affected_)
    if (leaf->part) VerifyPart(*leaf->part);
}

void Simulation::FollowPose(GameObject& object) {
  // A group root's own pose is read at every step (SyncGroups), a body's too (PrepareBodies); only
  // a move inside a group changes its compound.
  GameObject* root = &object;
  while (root->Parent()) root = root->Parent();
  if (root == &object) return;
  auto it = groupByRoot_.find(root);
  if (it == groupByRoot_.end()) return;
  affected_.clear();
  CollectLeaves(object, affected_);
  for (Leaf* leaf : affected_) {
    if (!leaf->layer || leaf->layer->group != it->second) continue;
    if (leaf->part) VerifyPart(*leaf->part);
    VerifyLeaf(*leaf);
  }
}

void Simulation::CollectLeaves(GameObject& top, std::vector<Leaf*>& out) {
  std::vector<GameObject*> stack{&top};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (const auto& c : o->Components())
      if (auto* collider = dynamic_cast<Collider*>(c.get()))
        if (Leaf* leaf = *collider->leaf_) out.push_back(leaf);
    for (GameObject* child : o->Children()) stack.push_back(child);
  }
}

const Simulation::Chain& Simulation::ChainOf(GameObject& parent) {
  // Colliders register in creation order, so the segments of one ring come one after another and
  // share this walk.
  if (&parent == memoParent_) return memo_;
  memoParent_ = &parent;
  Chain c;
  Pose rel;
  GameObject* g = &parent;
  while (g->Parent() && g->Parent()->Parent()) {
    c.active = c.active && g->ActiveSelf();
    rel = Compose(LocalPose(*g), rel);
    g = g->Parent();
  }
  if (g->Parent()) {
    c.anchor = g;
    c.root = g->Parent();
    c.active = c.active && g->ActiveSelf() && c.root->ActiveSelf();
  } else {
    c.root = g;
    c.active = g->ActiveSelf();
  }
  c.rel = rel;
  memo_ = c;
  return memo_;
}

void Simulation::ScanStatic(Leaf& leaf) {
  leaf.body = nullptr;
  GameObject& o = *leaf.object;
  Target t;
  bool active = !o.IsRemoved() && !o.IsTemplate() && o.ActiveSelf();
  const Chain* chain = nullptr;
  if (active) {
    if (GameObject* parent = o.Parent()) {
      chain = &ChainOf(*parent);
      active = chain->active;
      t.root = chain->root;
      t.anchor = chain->anchor ? chain->anchor : &o;
    } else {
      t.root = &o;
    }
  }
  if (!active) {
    if (leaf.layer) Unplace(leaf);
    return;
  }
  // Only membership can change with the hierarchy; poses within a group are checked near bodies
  // and by the sweep, so a collider that stays where it was costs no pose arithmetic here.
  if (leaf.layer && leaf.layer->group->root == t.root &&
      (leaf.part ? leaf.part->anchor : nullptr) == t.anchor)
    return;
  if (chain && chain->anchor) t.rel = Compose(chain->rel, LocalPose(o));
  if (leaf.layer) Unplace(leaf);
  Place(leaf, t);
}

}  // namespace physics_detail
}  // namespace engine
