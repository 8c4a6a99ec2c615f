#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/scene/World.h"

namespace engine {
namespace physics_detail {
namespace {

// Bullet inflates hulls by their margin; a centimetre keeps its contact tests robust without
// visibly floating the ball above a segment.
constexpr float kHullMargin = 0.01f;
constexpr float kBoxMargin = 0.01f;

}  // namespace

struct Pose {
  Vec3 p;
  Quat q;
  bool operator==(const Pose&) const = default;
};

namespace {

Pose Compose(const Pose& a, const Pose& b) {
  return {a.p + a.q * b.p, a.q * b.q};
}
Pose LocalPose(const GameObject& o) {
  return {o.LocalPosition(), o.LocalRotation()};
}
Pose WorldPose(const GameObject& o) {
  return {o.Position(), o.Rotation()};
}

btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
btQuaternion ToBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.q), ToBt(p.p));
}
Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
Quat FromBt(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

/// The pose of `o` in the frame of its ancestor `anchor` (identity when they are the same).
Pose RelativeTo(const GameObject& o, const GameObject& anchor) {
  if (&o == &anchor) return {};
  Pose rel = LocalPose(o);
  for (const GameObject* g = o.Parent(); g && g != &anchor; g = g->Parent())
    rel = Compose(LocalPose(*g), rel);
  return rel;
}

}  // namespace

/// A compound that can grow its bounds by one child without visiting all of them (moving one
/// segment of a tower must not cost a pass over thousands), and that keeps its child tree
/// balanced.
class Compound : public btCompoundShape {
 public:
  Compound() : btCompoundShape(true, 0) {}
  int Add(const btTransform& t, btCollisionShape* shape) {
    addChildShape(t, shape);
    ++added_;
    return getNumChildShapes() - 1;
  }
  /// Rebuilds the child tree once enough children came since the last time. Bullet's incremental
  /// insertion turns rings added top to bottom into a list, and a query for a ball low in the
  /// tower then walks all of it; rebuilding after every quarter of growth keeps that away at a
  /// constant cost per child.
  void Tidy() {
    if (added_ >= 8 && added_ * 4 >= getNumChildShapes()) Rebuild();
  }
  /// Fits every child's entry (and the whole) to its present bounds and rebuilds the tree.
  void Rebuild() {
    for (int i = 0; i < getNumChildShapes(); ++i) {
      btVector3 lo, hi;
      getChildShape(i)->getAabb(getChildTransform(i), lo, hi);
      m_children[i].m_node->volume = btDbvtVolume::FromMM(lo, hi);
    }
    recalculateLocalAabb();
    // Below the threshold Bullet pairs leaves bottom-up, which is cubic in their number.
    getDynamicAabbTree()->optimizeTopDown(4);
    added_ = 0;
  }
  void Move(int index, const btTransform& t) {
    updateChildTransform(index, t, false);
    Grow(index);
  }
  /// Re-reads the bounds of child `index` (a nested compound that changed).
  void Refit(int index) {
    const btTransform t = getChildTransform(index);
    Move(index, t);
  }

 private:
  void Grow(int index) {
    btVector3 lo, hi;
    getChildShape(index)->getAabb(getChildTransform(index), lo, hi);
    m_localAabbMin.setMin(lo);
    m_localAabbMax.setMax(hi);
  }

  int added_ = 0;
};

using ShapeRef = std::shared_ptr<btCollisionShape>;

struct Layer;
struct Part;
struct Group;

/// One registered collider.
struct Leaf {
  Collider* component = nullptr;
  GameObject* object = nullptr;
  std::uint64_t serial = 0;  // never reused, so a remembered touching pair cannot match a newcomer
  bool trigger = false;
  Pose offset;
  ShapeRef shape;
  std::uint64_t shapeHash = 0;
  std::size_t slot = 0;
  // Where it sits in a static group.
  Layer* layer = nullptr;
  Part* part = nullptr;
  int index = -1;
  Pose rel;  // the object's pose in its part anchor's frame (identity on the group root)
  // The body that owns it, if any.
  Body* body = nullptr;
  std::uint64_t claim = 0;
  bool fresh = false;  // registered (or left by a body) and not yet scanned
};

/// A child of a layer's root compound: a collider on the group root itself, or a part.
struct Slot {
  Leaf* leaf = nullptr;
  Part* part = nullptr;
};

/// The colliders under one child (the anchor) of a static group's root, as a nested compound, so
/// that the root compound has one child per ring instead of one per segment.
struct Part {
  Layer* layer = nullptr;
  GameObject* anchor = nullptr;
  Pose pose;  // the anchor's local pose (its parent is the group root)
  std::unique_ptr<Compound> shape = std::make_unique<Compound>();
  std::vector<Leaf*> children;
  int index = -1;
  std::size_t slot = 0;
  bool refit = false;  // its bounds grew; the root's tree is told once, at the next flush
};

/// One Bullet collision object: the solid or the trigger colliders of a group or a body.
struct Layer {
  Group* group = nullptr;  // null for a body's layers
  bool trigger = false;
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<Compound> root;
  std::vector<Slot> children;
  std::unordered_map<const GameObject*, std::unique_ptr<Part>> parts;
  std::vector<Part*> refits;
  Leaf* single = nullptr;  // a body layer made of one collider's own shape
  bool inWorld = false;
  std::size_t removals = 0;  // children removed since the bounds were last recomputed
  std::uint64_t touched = 0;
  std::uint64_t seen = 0;

  bool Empty() const { return single == nullptr && children.empty(); }
  /// The collider a contact point names, or nullptr for points this layer does not know.
  Leaf* Resolve(int partId, int index) const {
    if (partId < 0) return nullptr;
    if (single) return single;
    if (static_cast<std::size_t>(partId) >= children.size()) return nullptr;
    const Slot& s = children[static_cast<std::size_t>(partId)];
    if (s.leaf) return s.leaf;
    if (index < 0 || static_cast<std::size_t>(index) >= s.part->children.size()) return nullptr;
    return s.part->children[static_cast<std::size_t>(index)];
  }
};

/// The static colliders under one hierarchy root: one kinematic object that follows the root.
struct Group {
  GameObject* root = nullptr;
  Pose pose;
  Layer solid;
  Layer trigger;
  bool movedLastStep = false;
  std::size_t slot = 0;
};

struct Body {
  struct Member {
    Leaf* leaf;
    Pose rel;  // the collider object's pose in the body object's frame
    bool operator==(const Member&) const = default;
  };
  RigidBody* component = nullptr;
  GameObject* object = nullptr;
  std::unique_ptr<btRigidBody> rb;
  Layer solid;
  Layer trigger;
  std::vector<Member> members;
  bool built = false;
  bool inWorld = false;
  bool hasSolid = false;
  bool freeze[3] = {false, false, false};
  Pose lastScene;  // the scene pose after the last write, to notice game code moving the body
  Vec3 pin;        // where frozen axes are held
  std::size_t slot = 0;
};

namespace {

/// Writes into each new contact point which collider of a compound it belongs to. Bullet keeps
/// only the innermost child index; the path through the wrappers names the part as well.
void NameChild(const btCollisionObjectWrapper* w, int& partId, int& index) {
  int path[2] = {-1, -1};
  int depth = 0;
  for (const btCollisionObjectWrapper* x = w; x && x->m_parent; x = x->m_parent) {
    if (depth < 2) path[depth] = x->m_index;
    ++depth;
  }
  if (depth == 0) {
    partId = 0;  // the object's own shape
    index = -1;
  } else if (depth == 1) {
    partId = path[0];
    index = -1;
  } else if (depth == 2) {
    partId = path[1];
    index = path[0];
  } else {
    partId = -1;
    index = -1;
  }
}

bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int) {
  NameChild(w0, cp.m_partId0, cp.m_index0);
  NameChild(w1, cp.m_partId1, cp.m_index1);
  return false;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}
std::uint64_t Mix(std::uint64_t h, float f) {
  return Mix(h, static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)));
}

}  // namespace

/// Shapes shared by every collider with the same settings (template copies above all).
class ShapeCache {
 public:
  struct Key {
    int kind = 0;
    float radius = 0;
    Vec3 size;
    const MeshData* mesh = nullptr;
    std::vector<Vec3> points;
    bool operator==(const Key&) const = default;
  };

  ShapeRef Get(const Key& key, const std::vector<Vec3>* hullPoints, std::uint64_t& hash) {
    hash = Hash(key);
    auto& bucket = buckets_[hash];
    for (auto& e : bucket)
      if (e.key == key)
        if (ShapeRef live = e.shape.lock()) return live;
    ShapeRef made = Make(key, hullPoints);
    bucket.push_back({key, made});
    return made;
  }

  /// Forgets shapes under `hash` that nothing uses any more.
  void Release(std::uint64_t hash) {
    auto it = buckets_.find(hash);
    if (it == buckets_.end()) return;
    std::erase_if(it->second, [](const Entry& e) { return e.shape.expired(); });
    if (it->second.empty()) buckets_.erase(it);
  }

 private:
  struct Entry {
    Key key;
    std::weak_ptr<btCollisionShape> shape;
  };

  static std::uint64_t Hash(const Key& k) {
    std::uint64_t h = static_cast<std::uint64_t>(k.kind);
    h = Mix(h, k.radius);
    h = Mix(Mix(Mix(h, k.size.x), k.size.y), k.size.z);
    h = Mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k.mesh)));
    for (const Vec3& p : k.points) h = Mix(Mix(Mix(h, p.x), p.y), p.z);
    return h;
  }

  static ShapeRef Make(const Key& k, const std::vector<Vec3>* hullPoints) {
    if (k.kind == 0) return ShapeRef(new btSphereShape(k.radius));
    if (k.kind == 1) {
      Vec3 half = k.size * 0.5f;
      auto* box = new btBoxShape(ToBt(half));
      box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
      return ShapeRef(box);
    }
    auto* hull = new btConvexHullShape();
    hull->setMargin(kHullMargin);
    for (const Vec3& p : *hullPoints) hull->addPoint(ToBt(p), false);
    // Mesh vertices repeat at every face; the hull keeps only its corners.
    hull->optimizeConvexHull();
    hull->recalcLocalAabb();
    return ShapeRef(hull);
  }

  std::unordered_map<std::uint64_t, std::vector<Entry>> buckets_;
};

}  // namespace physics_detail

namespace physics_detail {

/// Everything behind PhysicsWorld: the Bullet world, the registered colliders and bodies, and the
/// static groups built from them.
class Simulation {
 public:
  explicit Simulation(World& world);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(RigidBody& component);
  void RemoveBody(RigidBody& component);
  void SetGravity(Vec3 gravity);
  Vec3 Gravity() const { return gravity_; }
  void Step(double seconds);

 private:
  struct Target {
    GameObject* root = nullptr;
    GameObject* anchor = nullptr;  // the child of root above the collider, or null on root
    Pose rel;
  };
  struct Chain {
    GameObject* root = nullptr;
    GameObject* anchor = nullptr;
    Pose rel;
    bool active = true;
  };
  struct Touching {
    std::uint64_t lo, hi;
    Leaf* a;  // serial lo
    Leaf* b;  // serial hi
  };
  struct Delivery {
    ObjectRef receiver;
    ObjectRef other;
    bool trigger;
  };

  static bool HasRegisteredBody(const GameObject& o);

  // Hierarchy changes, followed through the world's change journal.
  void FollowScene();
  void Rescan();
  void RescanChanged(const World::ChangeSpan& changes);
  void FollowPose(GameObject& object);
  static void CollectLeaves(GameObject& top, std::vector<Leaf*>& out);
  void MarkFresh(Leaf& leaf);
  void ScanBody(Body& b);
  void CollectMembers(GameObject& o, const Pose& rel, std::vector<Body::Member>& out, bool isRoot);
  void ScanStatic(Leaf& leaf);
  const Chain& ChainOf(GameObject& parent);

  // Static groups.
  Group& GroupOf(GameObject& root);
  Part& PartOf(Layer& layer, GameObject& anchor);
  void EnsureObject(Layer& layer);
  void Place(Leaf& leaf, const Target& t);
  void Unplace(Leaf& leaf);
  void MoveLeaf(Leaf& leaf, const Pose& rel);
  void RemoveRootChild(Layer& layer, int index);
  void RemovePart(Part& part);
  void Touch(Layer& layer);
  void FinishTouched();
  void AddLayer(Layer& layer);
  void RemoveLayer(Layer& layer);
  void DropGroup(Group& group);

  // Per step.
  void PrepareBodies();
  void SyncGroups();
  void VerifyPart(Part& part);
  void VerifyLeaf(Leaf& leaf);
  void FinishBodies();
  void Report();
  void Deliver(const std::vector<Delivery>& deliveries);

  // Bodies.
  void Rebuild(Body& b, bool active);
  void BuildLayer(Body& b, Layer& layer);
  void EnterWorld(Body& b);
  void LeaveWorld(Body& b);

  World& world_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &config_};
  btSphereShape placeholder_{0.01f};  // the shape of a body with no solid collider
  Vec3 gravity_ = PhysicsWorld::kDefaultGravity;

  ShapeCache shapes_;
  std::vector<std::unique_ptr<Leaf>> leaves_;
  std::vector<std::unique_ptr<Body>> bodies_;
  std::vector<std::unique_ptr<Group>> groups_;
  std::unordered_map<const GameObject*, Group*> groupByRoot_;
  std::vector<Part*> parts_;
  std::vector<Layer*> touched_;

  std::uint64_t nextSerial_ = 1;
  World::JournalCursor cursor_ = 0;
  bool full_ = true;            // everything must be re-read at the next step
  bool bodiesChanged_ = false;  // a body came or went
  std::vector<Leaf*> fresh_;    // leaves with `fresh` set
  std::vector<Leaf*> affected_;
  std::uint64_t stamp_ = 0;
  std::uint64_t touchStamp_ = 1;
  GameObject* memoParent_ = nullptr;
  Chain memo_;

  std::vector<Touching> current_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> previous_;
};

namespace {

constexpr int kTriggerFlags = btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE |
                              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kBodyMask = btBroadphaseProxy::AllFilter;

}  // namespace

// ---------------------------------------------------------------- set-up

Simulation::Simulation(World& world) : world_(world) {
  gContactAddedCallback = &OnContactAdded;
  dynamics_.setGravity(ToBt(gravity_));
  // Only objects that moved need new bounds; a still tower costs nothing.
  dynamics_.setForceUpdateAllAabbs(false);
}

Simulation::~Simulation() {
  for (auto& b : bodies_)
    if (b->inWorld) LeaveWorld(*b);
  for (auto& g : groups_) {
    if (g->solid.inWorld) RemoveLayer(g->solid);
    if (g->trigger.inWorld) RemoveLayer(g->trigger);
  }
  if (gContactAddedCallback == &OnContactAdded) gContactAddedCallback = nullptr;
}

void Simulation::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  dynamics_.setGravity(ToBt(gravity));
}

bool Simulation::HasRegisteredBody(const GameObject& o) {
  for (const auto& c : o.Components())
    if (auto* rb = dynamic_cast<const RigidBody*>(c.get()); rb && rb->body_.Get()) return true;
  return false;
}

// ---------------------------------------------------------------- registration

void Simulation::AddCollider(Collider& collider) {
  ShapeCache::Key key;
  const std::vector<Vec3>* points = nullptr;
  const char* problem = nullptr;
  if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
    key.kind = 0;
    key.radius = sphere->radius;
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
  leaf->serial = nextSerial_++;
  leaf->trigger = collider.isTrigger;
  leaf->offset = {collider.center, Quat{}};
  leaf->shape = shapes_.Get(key, points, leaf->shapeHash);
  leaf->slot = leaves_.size();
  collider.leaf_.Set(leaf.get());
  MarkFresh(*leaf);
  leaves_.push_back(std::move(leaf));
}

void Simulation::MarkFresh(Leaf& leaf) {
  if (leaf.fresh) return;
  leaf.fresh = true;
  fresh_.push_back(&leaf);
}

void Simulation::RemoveCollider(Collider& collider) {
  Leaf* leaf = collider.leaf_.Get();
  if (!leaf) return;
  collider.leaf_.Set(nullptr);
  if (leaf->fresh) {
    // It is still listed for its first scan; rather than search the list, re-read everything.
    for (Leaf* l : fresh_) l->fresh = false;
    fresh_.clear();
    full_ = true;
  }
  if (leaf->layer) Unplace(*leaf);
  if (Body* b = leaf->body) {
    std::erase_if(b->members, [&](const Body::Member& m) { return m.leaf == leaf; });
    Rebuild(*b, b->inWorld);
  }
  const std::uint64_t hash = leaf->shapeHash;
  const std::size_t slot = leaf->slot;
  leaves_[slot] = std::move(leaves_.back());
  leaves_[slot]->slot = slot;
  leaves_.pop_back();  // the leaf goes with its shape reference
  shapes_.Release(hash);
}

void Simulation::AddBody(RigidBody& component) {
  auto b = std::make_unique<Body>();
  b->component = &component;
  b->object = &component.Object();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &placeholder_);
  b->rb = std::make_unique<btRigidBody>(info);
  b->rb->setCollisionFlags(b->rb->getCollisionFlags() |
                           btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  b->rb->setUserPointer(&b->solid);
  b->trigger.trigger = true;
  b->slot = bodies_.size();
  component.body_.Set(b.get());
  bodies_.push_back(std::move(b));
  bodiesChanged_ = true;
}

void Simulation::RemoveBody(RigidBody& component) {
  Body* b = component.body_.Get();
  if (!b) return;
  if (b->inWorld) LeaveWorld(*b);
  component.body_.Set(nullptr);
  // Colliders it leaves behind become static.
  for (const Body::Member& m : b->members)
    if (m.leaf->body == b) {
      m.leaf->body = nullptr;
      MarkFresh(*m.leaf);
    }
  bodiesChanged_ = true;
  const std::size_t slot = b->slot;
  bodies_[slot] = std::move(bodies_.back());
  bodies_[slot]->slot = slot;
  bodies_.pop_back();
}

// ---------------------------------------------------------------- hierarchy changes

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
        if (Leaf* leaf = collider->leaf_.Get()) out.push_back(leaf);
    for (GameObject* child : o->Children()) stack.push_back(child);
  }
}

void Simulation::ScanBody(Body& b) {
  const bool active = World::Searchable(*b.object);
  std::vector<Body::Member> found;
  if (active) CollectMembers(*b.object, Pose{}, found, true);
  for (const Body::Member& m : found) {
    m.leaf->claim = stamp_;
    if (m.leaf->layer) Unplace(*m.leaf);
    m.leaf->body = &b;
  }
  if (!b.built || found != b.members) {
    for (const Body::Member& m : b.members)
      if (m.leaf->body == &b && m.leaf->claim != stamp_) {
        m.leaf->body = nullptr;
        MarkFresh(*m.leaf);
      }
    b.members = std::move(found);
    Rebuild(b, active);
  } else if (active != b.inWorld) {
    if (active) {
      EnterWorld(b);
    } else {
      LeaveWorld(b);
    }
  }
}

void Simulation::CollectMembers(GameObject& o, const Pose& rel, std::vector<Body::Member>& out,
                                bool isRoot) {
  if (!isRoot && (o.IsRemoved() || !o.ActiveSelf() || HasRegisteredBody(o))) return;
  for (const auto& c : o.Components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()))
      if (Leaf* leaf = collider->leaf_.Get()) out.push_back({leaf, rel});
  for (GameObject* child : o.Children())
    CollectMembers(*child, Compose(rel, LocalPose(*child)), out, false);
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

// ---------------------------------------------------------------- static groups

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
    o->setCollisionShape(layer.root.get());
    o->setCollisionFlags(kTriggerFlags);
  } else {
    // Static colliders leave friction and bounce to the body that touches them.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, layer.root.get());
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
  const btTransform child = ToBt(Compose(t.rel, leaf.offset));
  if (t.anchor) {
    Part& p = PartOf(layer, *t.anchor);
    leaf.index = p.shape->Add(child, leaf.shape.get());
    p.shape->Tidy();
    p.children.push_back(&leaf);
    leaf.part = &p;
    if (p.index < 0) {
      p.index = layer.root->Add(ToBt(p.pose), p.shape.get());
      layer.children.push_back({nullptr, &p});
    } else if (!p.refit) {
      p.refit = true;
      layer.refits.push_back(&p);
    }
  } else {
    leaf.index = layer.root->Add(child, leaf.shape.get());
    layer.children.push_back({&leaf, nullptr});
    leaf.part = nullptr;
  }
  leaf.layer = &layer;
  leaf.rel = t.rel;
  Touch(layer);
}

void Simulation::Unplace(Leaf& leaf) {
  Layer& layer = *leaf.layer;
  if (Part* p = leaf.part) {
    // Bullet fills the hole with the last child; the index table follows it.
    p->shape->removeChildShapeByIndex(leaf.index);
    const auto i = static_cast<std::size_t>(leaf.index);
    p->children[i] = p->children.back();
    p->children[i]->index = leaf.index;
    p->children.pop_back();
    // A part that shrank keeps its old bounds in the root's tree: they still enclose it.
    if (p->children.empty()) RemovePart(*p);
  } else {
    RemoveRootChild(layer, leaf.index);
  }
  ++layer.removals;
  leaf.layer = nullptr;
  leaf.part = nullptr;
  leaf.index = -1;
  Touch(layer);
}

void Simulation::MoveLeaf(Leaf& leaf, const Pose& rel) {
  leaf.rel = rel;
  const btTransform child = ToBt(Compose(rel, leaf.offset));
  Layer& layer = *leaf.layer;
  if (Part* p = leaf.part) {
    p->shape->Move(leaf.index, child);
    layer.root->Refit(p->index);
  } else {
    layer.root->Move(leaf.index, child);
  }
  Touch(layer);
}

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
  if (part.refit) std::erase(layer.refits, &part);
  RemoveRootChild(layer, part.index);
  parts_[part.slot] = parts_.back();
  parts_[part.slot]->slot = part.slot;
  parts_.pop_back();
  layer.parts.erase(part.anchor);
}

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
    for (Part* p : layer->refits) {
      p->refit = false;
      layer->root->Refit(p->index);
    }
    layer->refits.clear();
    // Bounds only grow as children go; recomputing them once as many have gone as remain keeps
    // a ring pass from costing a pass over the whole tower.
    if (layer->removals > layer->children.size()) {
      for (const auto& [anchor, p] : layer->parts) p->shape->recalculateLocalAabb();
      layer->root->Rebuild();
      layer->removals = 0;
    } else {
      layer->root->Tidy();
    }
    if (layer->inWorld) {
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
  layer.object->setInterpolationWorldTransform(t);
  if (layer.trigger) {
    dynamics_.addCollisionObject(layer.object.get(), kStaticGroup, kStaticMask);
    // Moves update its bounds by hand, so Bullet need not visit it at every step.
    layer.object->setActivationState(ISLAND_SLEEPING);
  } else {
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

void Simulation::DropGroup(Group& group) {
  groupByRoot_.erase(group.root);
  const std::size_t slot = group.slot;
  groups_[slot] = std::move(groups_.back());
  groups_[slot]->slot = slot;
  groups_.pop_back();
}

// ---------------------------------------------------------------- the step

void Simulation::Step(double seconds) {
  FollowScene();
  // Groups whose last collider went are dropped before their roots are read.
  FinishTouched();
  PrepareBodies();
  SyncGroups();
  FinishTouched();
  dynamics_.stepSimulation(static_cast<btScalar>(seconds), 0);
  FinishBodies();
  Report();
}

void Simulation::PrepareBodies() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Body& b = *bodies_[i];
    if (!b.inWorld) continue;
    bool reshaped = false;
    for (Body::Member& m : b.members) {
      if (m.leaf->object == b.object) continue;
      const Pose rel = RelativeTo(*m.leaf->object, *b.object);
      if (!(rel == m.rel)) {
        m.rel = rel;
        reshaped = true;
      }
    }
    if (reshaped) Rebuild(b, true);
    const Pose scene = WorldPose(*b.object);
    if (!(scene == b.lastScene)) {
      // Game code moved the body (or its parent): it goes there, keeping its velocity.
      const btTransform t = ToBt(scene);
      b.rb->setWorldTransform(t);
      b.rb->setInterpolationWorldTransform(t);
      b.lastScene = scene;
      b.pin = scene.p;
    }
    if (b.trigger.object) b.trigger.object->setWorldTransform(b.rb->getWorldTransform());
  }
}

void Simulation::SyncGroups() {
  for (auto& g : groups_) {
    const Pose now = WorldPose(*g->root);
    const bool moved = !(now == g->pose);
    if (moved) {
      g->pose = now;
      const btTransform t = ToBt(now);
      if (g->solid.inWorld) {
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
    g->movedLastStep = moved;
  }
}

void Simulation::VerifyPart(Part& part) {
  const Pose now = LocalPose(*part.anchor);
  if (now == part.pose) return;
  part.pose = now;
  part.layer->root->Move(part.index, ToBt(now));
  Touch(*part.layer);
}

void Simulation::VerifyLeaf(Leaf& leaf) {
  if (!leaf.part || leaf.object == leaf.part->anchor) return;
  const Pose now = RelativeTo(*leaf.object, *leaf.part->anchor);
  if (!(now == leaf.rel)) MoveLeaf(leaf, now);
}

void Simulation::FinishBodies() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Body& b = *bodies_[i];
    if (!b.inWorld) continue;
    btTransform t = b.rb->getWorldTransform();
    if (b.freeze[0] || b.freeze[1] || b.freeze[2]) {
      // Bullet's linear factor stops the solver on those axes; holding the coordinate as well
      // keeps rounding from walking the ball off its line over a long level.
      btVector3 o = t.getOrigin();
      btVector3 v = b.rb->getLinearVelocity();
      const float pin[3] = {b.pin.x, b.pin.y, b.pin.z};
      for (int axis = 0; axis < 3; ++axis) {
        if (!b.freeze[axis]) continue;
        o[axis] = pin[axis];
        v[axis] = 0;
      }
      t.setOrigin(o);
      b.rb->setWorldTransform(t);
      b.rb->setLinearVelocity(v);
    }
    b.object->SetPosition(FromBt(t.getOrigin()));
    if (!b.component->freezeRotation) b.object->SetRotation(FromBt(t.getRotation()));
    b.lastScene = WorldPose(*b.object);
  }
}

void Simulation::Report() {
  current_.clear();
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const auto* la = static_cast<const Layer*>(m->getBody0()->getUserPointer());
    const auto* lb = static_cast<const Layer*>(m->getBody1()->getUserPointer());
    if (!la || !lb) continue;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Leaf* a = la->Resolve(pt.m_partId0, pt.m_index0);
      Leaf* b = lb->Resolve(pt.m_partId1, pt.m_index1);
      if (!a || !b || a == b) continue;
      if (a->serial > b->serial) std::swap(a, b);
      current_.push_back({a->serial, b->serial, a, b});
    }
  }
  auto byKey = [](const Touching& x, const Touching& y) {
    return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi;
  };
  std::sort(current_.begin(), current_.end(), byKey);
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Touching& x, const Touching& y) {
                               return x.lo == y.lo && x.hi == y.hi;
                             }),
                 current_.end());

  std::vector<Delivery> deliveries;
  auto send = [&](const Leaf& to, const Leaf& other, bool trigger) {
    deliveries.push_back({to.object, other.object, trigger});
    if (to.body && to.body->object != to.object)
      deliveries.push_back({to.body->object, other.object, trigger});
  };
  for (const Touching& t : current_) {
    const std::pair<std::uint64_t, std::uint64_t> key{t.lo, t.hi};
    if (std::binary_search(previous_.begin(), previous_.end(), key)) continue;
    if (!t.a->trigger && !t.b->trigger) {
      send(*t.a, *t.b, false);
      send(*t.b, *t.a, false);
    } else {
      if (t.a->trigger) send(*t.a, *t.b, true);
      if (t.b->trigger) send(*t.b, *t.a, true);
    }
  }
  previous_.clear();
  for (const Touching& t : current_) previous_.emplace_back(t.lo, t.hi);
  if (!deliveries.empty()) Deliver(deliveries);
}

void Simulation::Deliver(const std::vector<Delivery>& deliveries) {
  // Callbacks may hide, remove, create or (through a scene load) destroy anything, so every
  // object and component is resolved again through its handle before each call.
  std::vector<Handle<Component>> targets;
  for (const Delivery& d : deliveries) {
    GameObject* receiver = d.receiver.Get();
    if (!receiver) continue;
    targets.clear();
    for (const auto& c : receiver->Components()) targets.emplace_back(c.get());
    for (const Handle<Component>& h : targets) {
      receiver = d.receiver.Get();
      GameObject* other = d.other.Get();
      if (!receiver || !other || !World::Searchable(*receiver) || !World::Searchable(*other)) break;
      Component* c = h.Get();
      if (!c || !c->Created() || !c->Enabled()) continue;
      if (d.trigger) {
        world_.Guard(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*other); });
      } else {
        world_.Guard(*c, "OnContactBegin", [&] { c->OnContactBegin(*other); });
      }
    }
  }
}

// ---------------------------------------------------------------- bodies

void Simulation::Rebuild(Body& b, bool active) {
  if (b.inWorld) LeaveWorld(b);
  const RigidBody& c = *b.component;
  BuildLayer(b, b.solid);
  BuildLayer(b, b.trigger);
  btCollisionShape* shape = &placeholder_;
  if (b.solid.single) {
    shape = b.solid.single->shape.get();
  } else if (b.solid.root) {
    shape = b.solid.root.get();
  }
  b.hasSolid = shape != &placeholder_;
  const float mass = c.mass > 0 ? c.mass : 1.0f;
  btVector3 inertia(0, 0, 0);
  if (!c.freezeRotation && b.hasSolid) shape->calculateLocalInertia(mass, inertia);
  b.rb->setCollisionShape(shape);
  b.rb->setMassProps(mass, inertia);
  b.rb->updateInertiaTensor();
  b.rb->setFriction(c.friction);
  b.rb->setRestitution(c.restitution);
  b.freeze[0] = c.freezePositionX;
  b.freeze[1] = c.freezePositionY;
  b.freeze[2] = c.freezePositionZ;
  b.rb->setLinearFactor(
      btVector3(b.freeze[0] ? 0.0f : 1.0f, b.freeze[1] ? 0.0f : 1.0f, b.freeze[2] ? 0.0f : 1.0f));
  b.rb->setAngularFactor(c.freezeRotation ? 0.0f : 1.0f);
  if (b.hasSolid) {
    // Continuous collision keeps a fast fall from passing through a thin ring between steps.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const btScalar inner = std::min({half.x(), half.y(), half.z()});
    b.rb->setCcdMotionThreshold(inner * 0.5f);
    b.rb->setCcdSweptSphereRadius(inner * 0.8f);
  } else {
    b.rb->setCcdMotionThreshold(0);
  }
  b.built = true;
  if (active) EnterWorld(b);
}

void Simulation::BuildLayer(Body& b, Layer& layer) {
  layer.children.clear();
  layer.single = nullptr;
  std::vector<const Body::Member*> mine;
  for (const Body::Member& m : b.members)
    if (m.leaf->trigger == layer.trigger) mine.push_back(&m);
  btCollisionShape* shape = nullptr;
  if (mine.size() == 1 && Compose(mine[0]->rel, mine[0]->leaf->offset) == Pose{}) {
    layer.root.reset();
    layer.single = mine[0]->leaf;
    shape = layer.single->shape.get();
  } else if (!mine.empty()) {
    layer.root = std::make_unique<Compound>();
    for (const Body::Member* m : mine) {
      layer.root->Add(ToBt(Compose(m->rel, m->leaf->offset)), m->leaf->shape.get());
      layer.children.push_back({m->leaf, nullptr});
    }
    shape = layer.root.get();
  } else {
    layer.root.reset();
  }
  if (!layer.trigger) return;  // the solid layer is the rigid body itself
  if (!shape) {
    layer.object.reset();
    return;
  }
  if (!layer.object) {
    layer.object = std::make_unique<btCollisionObject>();
    layer.object->setCollisionFlags(kTriggerFlags);
    layer.object->setUserPointer(&layer);
    layer.object->setIgnoreCollisionCheck(b.rb.get(), true);  // not a trigger of itself
  }
  layer.object->setCollisionShape(shape);
}

void Simulation::EnterWorld(Body& b) {
  const Pose p = WorldPose(*b.object);
  const btTransform t = ToBt(p);
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  b.rb->setLinearVelocity(ToBt(b.component->velocity_));
  b.rb->setInterpolationLinearVelocity(ToBt(b.component->velocity_));
  b.rb->setAngularVelocity(btVector3(0, 0, 0));
  b.rb->clearForces();
  dynamics_.addRigidBody(b.rb.get(), kBodyGroup, b.hasSolid ? kBodyMask : 0);
  // The ball must never sleep on a ring: the ring turning away under it would not wake it.
  b.rb->forceActivationState(DISABLE_DEACTIVATION);
  if (b.trigger.object) {
    b.trigger.object->setWorldTransform(t);
    dynamics_.addCollisionObject(b.trigger.object.get(), kBodyGroup, kBodyMask);
    b.trigger.object->forceActivationState(DISABLE_DEACTIVATION);
  }
  b.lastScene = p;
  b.pin = p.p;
  b.inWorld = true;
}

void Simulation::LeaveWorld(Body& b) {
  b.component->velocity_ = FromBt(b.rb->getLinearVelocity());
  dynamics_.removeRigidBody(b.rb.get());
  if (b.trigger.object && b.trigger.object->getBroadphaseHandle())
    dynamics_.removeCollisionObject(b.trigger.object.get());
  b.inWorld = false;
}

}  // namespace physics_detail

// ---------------------------------------------------------------- components

RigidBody::~RigidBody() {
  if (!body_.Get()) return;
  if (auto* physics = GetWorld().FindSystem<PhysicsWorld>()) physics->sim_->RemoveBody(*this);
}

void RigidBody::OnCreate() {
  GetWorld().GetSystem<PhysicsWorld>().sim_->AddBody(*this);
}

Vec3 RigidBody::Velocity() const {
  const physics_detail::Body* b = body_.Get();
  if (b && b->inWorld) return physics_detail::FromBt(b->rb->getLinearVelocity());
  return velocity_;
}

void RigidBody::SetVelocity(Vec3 velocity) {
  if (freezePositionX) velocity.x = 0;
  if (freezePositionY) velocity.y = 0;
  if (freezePositionZ) velocity.z = 0;
  velocity_ = velocity;
  physics_detail::Body* b = body_.Get();
  if (!b || !b->inWorld) return;
  b->rb->setLinearVelocity(physics_detail::ToBt(velocity));
  b->rb->activate(true);
}

Collider::~Collider() {
  if (!leaf_.Get()) return;
  if (auto* physics = GetWorld().FindSystem<PhysicsWorld>()) physics->sim_->RemoveCollider(*this);
}

void Collider::OnCreate() {
  GetWorld().GetSystem<PhysicsWorld>().sim_->AddCollider(*this);
}

// ---------------------------------------------------------------- the system

PhysicsWorld::PhysicsWorld(World& world)
    : sim_(std::make_unique<physics_detail::Simulation>(world)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 gravity) {
  sim_->SetGravity(gravity);
}

Vec3 PhysicsWorld::Gravity() const {
  return sim_->Gravity();
}

void PhysicsWorld::OnFixedStep(World& /*world*/, double seconds) {
  sim_->Step(seconds);
}

void PhysicsWorld::OnSceneUnload(World& /*world*/) {
  sim_->SetGravity(kDefaultGravity);
}

}  // namespace engine
