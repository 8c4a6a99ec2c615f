#pragma once
// Inside the physics world: the Bullet world, the registered colliders and bodies, the static
// groups built from them, and the small pose helpers they share. Only engine/physics includes it.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Compat.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace engine {
namespace physics_detail {

// Bullet inflates hulls by their margin; a centimetre keeps its contact tests robust without
// visibly floating the ball above a segment.
inline constexpr float kHullMargin = 0.01f;
inline constexpr float kBoxMargin = 0.01f;

struct Pose {
  Vec3 p;
  Quat q;
  bool operator==(const Pose&) const = default;
};


inline Pose Compose(const Pose& a, const Pose& b) {
  return {a.p + a.q * b.p, a.q * b.q};
}
inline Pose LocalPose(const GameObject& o) {
  return {o.LocalPosition(), o.LocalRotation()};
}
inline Pose WorldPose(const GameObject& o) {
  return {o.Position(), o.Rotation()};
}

inline btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.q), ToBt(p.p));
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

/// The pose of `o` in the frame of its ancestor `anchor` (identity when they are the same).
inline Pose RelativeTo(const GameObject& o, const GameObject& anchor) {
  if (&o == &anchor) return {};
  Pose rel = LocalPose(o);
  for (const GameObject* g = o.Parent(); g && g != &anchor; g = g->Parent())
    rel = Compose(LocalPose(*g), rel);
  return rel;
}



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
  /// Puts `shape` in child `index`'s place (its transform stays) and refits it; Bullet's caches
  /// of the children are renewed as after an addition.
  void Replace(int index, btCollisionShape* shape) {
    btCompoundShapeChild& c = m_children[index];
    c.m_childShape = shape;
    c.m_childShapeType = shape->getShapeType();
    c.m_childMargin = shape->getMargin();
    ++m_updateRevision;
    Refit(index);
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

/// One registered collider (a tall tower has tens of thousands: the fields are packed).
struct Leaf {
  Collider* component = nullptr;
  GameObject* object = nullptr;
  std::uint64_t serial = 0;  // never reused, so a remembered touching pair cannot match a newcomer
  ShapeRef shape;
  std::uint64_t shapeHash = 0;
  // Where it sits in a static group.
  Layer* layer = nullptr;
  Part* part = nullptr;
  // The body that owns it, if any.
  Body* body = nullptr;
  std::uint64_t claim = 0;
  Pose rel;     // the object's pose in its part anchor's frame (identity on the group root)
  Vec3 center;  // the shape's offset from the object's origin
  int index = -1;
  std::uint32_t slot = 0;
  bool trigger = false;
  bool fresh = false;  // registered (or left by a body) and not yet scanned

  /// The shape's pose in its object's frame.
  Pose Offset() const { return {center, Quat{}}; }
};

/// A child of a layer's root compound: a collider on the group root itself, or a part.
struct Slot {
  Leaf* leaf = nullptr;
  Part* part = nullptr;
};

/// A part's nested compound: its colliders' shapes at their poses in the anchor's frame, in the
/// part's order. Never changed once made, so that every part of the same make-up (the rings of one
/// template) shares one; a part that changes is given another.
class PartCompound : public Compound {
 public:
  explicit PartCompound(int capacity) {
    m_children.reserve(capacity);
    keep_.reserve(static_cast<std::size_t>(capacity));
  }
  /// Adds a child as a ring's colliders were always added, one by one with the tree kept
  /// balanced, so that Bullet walks it in the same order.
  void Add(const btTransform& t, ShapeRef shape) {
    Compound::Add(t, shape.get());
    Tidy();
    keep_.push_back(std::move(shape));
  }

 private:
  std::vector<ShapeRef> keep_;  // its children's shapes live as long as it does
};
using PartShape = std::shared_ptr<PartCompound>;

/// The colliders under one child (the anchor) of a static group's root, as a nested compound, so
/// that the root compound has one child per ring instead of one per segment.
struct Part {
  Layer* layer = nullptr;
  GameObject* anchor = nullptr;
  Pose pose;  // the anchor's local pose (its parent is the group root)
  PartShape shape;
  std::uint64_t shapeHash = 0;
  std::vector<Leaf*> children;  // in the order of `shape`'s children
  int index = -1;
  std::size_t slot = 0;
  bool stale = false;  // its children changed; its shape is chosen again at the next flush
};

/// One Bullet collision object: the solid or the trigger colliders of a group or a body.
struct Layer {
  Group* group = nullptr;  // null for a body's layers
  bool trigger = false;
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<Compound> root;
  std::vector<Slot> children;
  std::unordered_map<const GameObject*, std::unique_ptr<Part>> parts;
  std::vector<Part*> stale;  // parts whose shape is chosen again at the next flush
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


inline std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}
inline std::uint64_t Mix(std::uint64_t h, float f) {
  return Mix(h, static_cast<std::uint64_t>(compat::BitCast<std::uint32_t>(f)));
}

/// Names, in each new contact point, which collider of a compound it belongs to (Contacts.cpp).
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int);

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
    std::erase_if(bucket, [](const Entry& e) { return e.shape.expired(); });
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

/// Part compounds shared by every part with the same colliders at the same poses, so that a tower
/// of thousands of rings made from a few templates holds a few compounds (each with its tree of
/// child bounds: without one, Bullet sweeps a falling ball against every child of every ring it
/// nears).
class PartShapes {
 public:
  /// The compound of `children` (their shapes at their poses, in this order).
  PartShape Get(const std::vector<Leaf*>& children, std::uint64_t& hash);
  /// Forgets compounds under `hash` that no part uses any more.
  void Release(std::uint64_t hash);

 private:
  std::unordered_map<std::uint64_t, std::vector<std::weak_ptr<PartCompound>>> buckets_;
  std::vector<btTransform> poses_;  // scratch
};

/// Bullet's pools of contact manifolds and collision algorithms. Its defaults hold 4,096 of each
/// (4 MB) from the start; a scene here has a few dozen pairs in touch at once, and beyond the pools
/// Bullet allocates as it goes.
inline btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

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
  void MarkStale(Part& part);
  bool ChooseShape(Part& part);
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
  btDefaultCollisionConfiguration config_{PoolSizes()};
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &config_};
  btSphereShape placeholder_{0.01f};  // the shape of a body with no solid collider
  Vec3 gravity_ = PhysicsWorld::kDefaultGravity;

  ShapeCache shapes_;
  PartShapes partShapes_;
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

inline constexpr int kTriggerFlags = btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE |
                              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
inline constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
inline constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
inline constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;
inline constexpr int kBodyMask = btBroadphaseProxy::AllFilter;

}  // namespace physics_detail
}  // namespace engine
