/*
 * Attaches colliders and the ball's body to objects the caller has already created, and sets the
 * world's gravity.
 */
#include "scenes/Bodies.h"

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace helix {

void AddSegmentCollider(engine::GameObject& segment, const engine::Mesh& mesh) {
  segment.AddComponent<engine::ConvexHullCollider>().mesh = mesh;
}

void AddBallBody(engine::GameObject& ball, float radius) {
  auto& body = ball.AddComponent<engine::RigidBody>();
  body.mass = 1;
  // The ball only falls and bounces: the tower turns under it.
  body.freezePositionX = true;
  body.freezePositionZ = true;
  body.freezeRotation = true;
  // Without friction, segments turning under the ball put no sideways drag on it.
  body.friction = 0;
  ball.AddComponent<engine::SphereCollider>().radius = radius;
}

// Acts on the whole physics world, not on one body.
void SetSceneGravity(engine::World& world, engine::Vec3 gravity) {
  world.GetSystem<engine::PhysicsWorld>().SetGravity(gravity);
}

}  // namespace helix
