// The components and the system that game code sees; the work is done by the Simulation.
#include "engine/physics/Physics.h"

#include "engine/physics/Simulation.h"

namespace engine {

// ---------------------------------------------------------------- components

RigidBody::~RigidBody() {
  if (!*body_) return;
  // FindSystem, unlike the GetSystem in OnCreate, does not make a physics world just to leave it.
  if (auto* physics = GetWorld().FindSystem<PhysicsWorld>()) physics->sim_->RemoveBody(*this);
}

void RigidBody::OnCreate() {
  GetWorld().GetSystem<PhysicsWorld>().sim_->AddBody(*this);
}

Vec3 RigidBody::Velocity() const {
  const physics_detail::Body* b = *body_;
  if (b && b->inWorld) return physics_detail::FromBt(b->rb->getLinearVelocity());
  return velocity_;
}

// Frozen axes are zeroed first: with X and Z frozen, (3, 5, 1) becomes (0, 5, 0). The result is
// stored even outside the world, where EnterWorld picks it up later.
void RigidBody::SetVelocity(Vec3 velocity) {
  if (freezePositionX) velocity.x = 0;
  if (freezePositionY) velocity.y = 0;
  if (freezePositionZ) velocity.z = 0;
  velocity_ = velocity;
  physics_detail::Body* b = *body_;
  if (!b || !b->inWorld) return;
  b->rb->setLinearVelocity(physics_detail::ToBt(velocity));
  b->rb->activate(true);
}

// A null leaf_ means the collider never registered, was refused by AddCollider, or has already
// been removed.
Collider::~Collider() {
  if (!*leaf_) return;
  if (auto* physics = GetWorld().FindSystem<PhysicsWorld>()) physics->sim_->RemoveCollider(*this);
}

void Collider::OnCreate() {
  GetWorld().GetSystem<PhysicsWorld>().sim_->AddCollider(*this);
}

// ---------------------------------------------------------------- the system

PhysicsWorld::PhysicsWorld(World& world)
    : sim_(std::make_unique<physics_detail::Simulation>(world)) {}

// Defaulted here because the header only declares Simulation, and unique_ptr needs the complete
// type to delete it.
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
