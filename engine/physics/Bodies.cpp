// Rigid bodies: the colliders they claim, their Bullet bodies, and their poses around a step.
#include "engine/physics/Simulation.h"

namespace engine {
namespace physics_detail {

// Makes the record with a placeholder shape and mass 1; it stays out of the Bullet world until
// ScanBody has collected its colliders and Rebuild has set its shape, mass and freezes.
void Simulation::AddBody(RigidBody& component) {
  auto b = std::make_unique<Body>();
  b->component = &component;
  b->object = &component.Object();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &placeholder_);
  b->rb = std::make_unique<btRigidBody>(info);
  // Bullet runs its contact-added callback only for objects with this flag, and Report needs the
  // part and index numbers that OnContactAdded writes.
  b->rb->setCollisionFlags(b->rb->getCollisionFlags() |
                           btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  b->rb->setUserPointer(&b->solid);
  b->trigger.trigger = true;
  b->slot = bodies_.size();
  *component.body_ = b.get();
  bodies_.push_back(std::move(b));
  bodiesChanged_ = true;
}

void Simulation::RemoveBody(RigidBody& component) {
  Body* b = *component.body_;
  if (!b) return;
  // Bullet keeps a raw pointer to the rigid body, so it leaves the world before the record is
  // destroyed below.
  if (b->inWorld) LeaveWorld(*b);
  *component.body_ = nullptr;
  // Colliders it leaves behind become static.
  for (const Body::Member& m : b->members)
    if (m.leaf->body == b) {
      m.leaf->body = nullptr;
      MarkFresh(*m.leaf);
    }
  bodiesChanged_ = true;
  const std::size_t slot = b->slot;
  // The last body fills the gap and takes its slot number: with slots 0 to 4 and slot 1 removed,
  // body 4 becomes body 1. If b is itself last, the move onto itself changes nothing and pop_back
  // destroys it.
  bodies_[slot] = std::move(bodies_.back());
  bodies_[slot]->slot = slot;
  bodies_.pop_back();
}

// Rebuilds only when the collected colliders or their relative poses changed. A hidden body
// collects nothing, so hiding one that has colliders takes the rebuild path with an empty list.
void Simulation::ScanBody(Body& b) {
  const bool active = World::Searchable(*b.object);
  std::vector<Body::Member> found;
  if (active) CollectMembers(*b.object, Pose{}, found, true);
  for (const Body::Member& m : found) {
    m.leaf->claim = stamp_;
    // A leaf still placed in a layer comes out of it first, or it would collide in both places.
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
    // A body without colliders gets here when hidden or shown: both lists are empty, so only its
    // place in the world changes.
    if (active) {
      EnterWorld(b);
    } else {
      LeaveWorld(b);
    }
  }
}

void Simulation::CollectMembers(GameObject& o, const Pose& rel, std::vector<Body::Member>& out,
                                bool isRoot) {
  // Cuts off the whole subtree below a removed, inactive or separately bodied child. The root is
  // exempt: it carries the body itself, and ScanBody has already checked that it is active.
  if (!isRoot && (o.IsRemoved() || !o.ActiveSelf() || HasRegisteredBody(o))) return;
  for (const auto& c : o.Components())
    if (auto* collider = dynamic_cast<Collider*>(c.get()))
      if (Leaf* leaf = *collider->leaf_) out.push_back({leaf, rel});
  for (GameObject* child : o.Children())
    CollectMembers(*child, Compose(rel, LocalPose(*child)), out, false);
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
    // Rebuilding leaves and re-enters the world: linear velocity survives through velocity_, spin
    // is zeroed, and lastScene is refreshed, so the test below then sees no move.
    if (reshaped) Rebuild(b, true);
    const Pose scene = WorldPose(*b.object);
    if (!(scene == b.lastScene)) {
      // Game code moved the body (or its parent): it goes there, keeping its velocity.
      const btTransform t = ToBt(scene);
      b.rb->setWorldTransform(t);
      b.rb->setInterpolationWorldTransform(t);
      b.lastScene = scene;
      // The pin moves along, or FinishBodies would pull a frozen axis back: with X frozen at 0 and
      // the object put at x = 3, the ball now stays at 3.
      b.pin = scene.p;
    }
    // The trigger layer is a separate collision object that Bullet does not carry along with the
    // body, so it is placed by hand before the step.
    if (b.trigger.object) b.trigger.object->setWorldTransform(b.rb->getWorldTransform());
  }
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
    // Read back from the scene instead of copied from t: the trip through the scene's transforms
    // may round, and PrepareBodies compares exactly, so it would take the difference for a move by
    // game code.
    b.lastScene = WorldPose(*b.object);
  }
}

void Simulation::Rebuild(Body& b, bool active) {
  // The body must be out of the world while its shapes are replaced; leaving also saves the
  // velocity that EnterWorld gives back.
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
  // Inertia left at zero gives Bullet an inverse inertia of zero, so contacts cannot turn the
  // body.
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
    // The smallest half-extent keeps the swept sphere within the thinnest side. A ball of radius
    // 0.5 gives 0.5, so a move of more than 0.25 in one step is swept with radius 0.4.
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
  if (mine.size() == 1 && Compose(mine[0]->rel, mine[0]->leaf->Offset()) == Pose{}) {
    // The old compound is freed while the body still points to it, which holds only because
    // Rebuild has taken the body out and sets the new shape next.
    layer.root.reset();
    layer.single = mine[0]->leaf;
    shape = layer.single->shape.get();
  } else if (!mine.empty()) {
    layer.root = std::make_unique<Compound>();
    for (const Body::Member* m : mine) {
      // Shapes and leaves are added in step, so that a child's position in the compound matches
      // its entry in children.
      layer.root->Add(ToBt(Compose(m->rel, m->leaf->Offset())), m->leaf->shape.get());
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
  // With mask 0 a body without a solid shape collides with nothing, yet still moves and carries
  // its triggers.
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
  // Must be read before inWorld turns false: from then on RigidBody::Velocity answers from
  // velocity_.
  b.component->velocity_ = FromBt(b.rb->getLinearVelocity());
  dynamics_.removeRigidBody(b.rb.get());
  if (b.trigger.object && b.trigger.object->getBroadphaseHandle())
    dynamics_.removeCollisionObject(b.trigger.object.get());
  b.inWorld = false;
}

}  // namespace physics_detail
}  // namespace engine
