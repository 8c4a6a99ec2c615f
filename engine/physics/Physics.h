#pragma once
// Physics over Bullet: rigid bodies and colliders as components, and the PhysicsWorld system that
// steps them in the world's fixed step and reports contact begins and trigger entries.
//
// Colliders on an object with a RigidBody (or on its descendants, up to the next RigidBody) make
// up that body. Colliders with no RigidBody above them are static: they follow their scene
// object's world pose, so that a tower the game turns carries its rings and segments with it.
// See engine/physics/README.md for how static colliders are grouped to keep big scenes cheap.
#include <memory>
#include <vector>

#include "engine/core/Fresh.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/System.h"

namespace engine {

class PhysicsWorld;

namespace physics_detail {
struct Leaf;
struct Body;
class Simulation;

}  // namespace physics_detail

/// A dynamic body under gravity, made of the colliders on its object and on its descendants (up
/// to the next RigidBody). Its scene pose is written after every physics step; moving the object
/// (or a parent) in game code moves the body there. Fields are read when the body enters the
/// physics world: on creation, and again whenever it is shown after being hidden.
class RigidBody final : public ComponentOf<RigidBody> {
 public:
  RigidBody() = default;
  /// A copy takes the settings and the velocity, and enters the physics world on its own.
  RigidBody(const RigidBody&) = default;
  /// Leaves the physics world (its colliders left behind become static).
  ~RigidBody() override;

  /// Mass in kilograms; values of zero or less are taken as 1.
  float mass = 1;
  /// Friction of this body's contacts. A contact with a static collider uses it as it is; a
  /// contact between two bodies multiplies the two bodies' values.
  float friction = 0.5f;
  /// Bounciness, combined like friction. 0 by default: a game that bounces sets the velocity
  /// itself on contact begin, and a resting body then stays at rest.
  float restitution = 0;
  /// Hold the position on a world axis where it was on entering the physics world (or where game
  /// code last put the object), so a ball can be kept on a vertical line.
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  /// Keeps the rotation as it is.
  bool freezeRotation = false;

  /// Linear velocity in world units per second.
  Vec3 Velocity() const;
  /// Sets the linear velocity (frozen axes stay at 0); works from contact callbacks too.
  void SetVelocity(Vec3 velocity);

  /// Registers with the world's PhysicsWorld (making it if needed).
  void OnCreate() override;

 private:
  friend class physics_detail::Simulation;
  // The physics world's record, or nullptr while unregistered (a copy starts unregistered and
  // registers on its own).
  Fresh<physics_detail::Body*> body_;
  Vec3 velocity_;  // kept while the body is outside the physics world
};

/// Base of the collider shapes. A collider's settings are read when it comes to life. Enabling or
/// disabling the component does not switch collision; hiding the object does.
class Collider : public Component {
 public:
  /// Leaves the physics world.
  ~Collider() override;

  /// A trigger reports the colliders that enter it (to its own object) and pushes nothing.
  bool isTrigger = false;
  /// Offset of the shape from the object's origin, in the object's own axes.
  Vec3 center;

  /// Registers with the world's PhysicsWorld (making it if needed).
  void OnCreate() final;

 protected:
  Collider() = default;
  Collider(const Collider&) = default;

 private:
  friend class physics_detail::Simulation;
  // The physics world's record, or nullptr while unregistered (as body_).
  Fresh<physics_detail::Leaf*> leaf_;
};

class SphereCollider final : public ComponentOf<SphereCollider, Collider> {
 public:
  /// Must be positive (otherwise an error line, and no collision).
  float radius = 0.5f;
};

class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
 public:
  /// Full edge lengths along the object's own axes; each must be positive.
  Vec3 size{1, 1, 1};
};

/// The convex hull of a set of points in the object's own axes (for example a mesh's vertices).
class ConvexHullCollider final : public ComponentOf<ConvexHullCollider, Collider> {
 public:
  /// The points; when empty, the positions of `mesh` are used. Copies of one template share one
  /// Bullet shape, so a tower of a thousand identical segments costs one hull.
  std::vector<Vec3> points;
  /// Whose positions make the hull when `points` is empty (with neither: an error line).
  Mesh mesh;
};

/// The physics system: get it with world.GetSystem<PhysicsWorld>() (colliders and bodies make it
/// when they come to life). It steps in World's fixed step, so nothing moves at time scale 0.
///
/// After each step it delivers, in a fixed order, every contact begin (a collider of one object
/// began touching a collider of another: OnContactBegin on the components of both objects, and
/// of the body objects of child colliders, naming the other collider's object) and every trigger
/// entry (OnTriggerEnter on the trigger's object, naming the entering collider's object). A pair
/// that stays in touch is not reported again. A delivery is skipped once its receiver or the
/// object it names is hidden or removed, including by an earlier callback of the same step.
class PhysicsWorld final : public System {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::kPhysics;
  static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

  /// Made by World::GetSystem; lives as long as the world.
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Gravity for the current scene (a scene builder sets it); a scene load puts it back to
  /// kDefaultGravity.
  void SetGravity(Vec3 gravity);
  Vec3 Gravity() const;

  /// Follows the scene, steps Bullet by `seconds` and delivers the step's begins and entries.
  void OnFixedStep(World& world, double seconds) override;
  /// Puts gravity back to its default for the next scene.
  void OnSceneUnload(World& world) override;

 private:
  friend class Collider;
  friend class RigidBody;

  std::unique_ptr<physics_detail::Simulation> sim_;
};

}  // namespace engine
