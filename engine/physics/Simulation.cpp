// The simulation's set-up and its step, in the order the step runs.
#include "engine/physics/Simulation.h"

namespace engine {
namespace physics_detail {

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
    if (auto* rb = dynamic_cast<const RigidBody*>(c.get()); rb && *rb->body_) return true;
  return false;
}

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

}  // namespace physics_detail
}  // namespace engine
