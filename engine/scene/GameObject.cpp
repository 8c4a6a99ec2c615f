/*
 * Keeps a scene object's pose, tag, visibility and place in the tree, and tells the world about
 * changes through journal records, the hierarchy revision and OnShown. Local poses are what is
 * stored; WorldPose derives the world pose on demand up the parent chain and caches it, so a moved
 * parent need not visit its children. Setters that take world values convert them against the
 * parent's pose. Components come in through Adopt, which ends in World::Register.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, SharedName name)
    : world_(&world), name_(std::move(name)), tag_(world.untagged_) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string_view tag) {
  if (*tag_ == tag) return;
  // Untag finds the old list by the current tag and Tag files under the new one, so the pointer
  // changes between the two.
  world_->Untag(*this);
  tag_ = &world_->InternTag(tag);
  world_->Tag(*this);
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  ++world_->hierarchyRevision_;
  world_->Journal(*this, kChangeShown);
  if (active && ActiveInHierarchy()) world_->OnShown(*this);
}

namespace {
std::uint64_t gNextPoseStamp = 1;
}

void GameObject::PoseChanged() {
  ++poseVersion_;
  world_->Journal(*this, kChangePose);
}

// Stamps start at 1, so parentStamp 0 marks a pose derived as a root. An unrotated parent at
// (1,0,0) and a child at local (0,2,0) give (1,2,0); moving the parent renews its stamp, which
// makes the child derive again on its next read.
const GameObject::PoseCache& GameObject::WorldPose() const {
  if (!parent_) {
    if (pose_.version != poseVersion_ || pose_.parentStamp != 0) {
      pose_.position = localPosition_;
      pose_.rotation = localRotation_;
      pose_.version = poseVersion_;
      pose_.parentStamp = 0;
      pose_.stamp = gNextPoseStamp++;
    }
    return pose_;
  }
  const PoseCache& above = parent_->WorldPose();
  if (pose_.version != poseVersion_ || pose_.parentStamp != above.stamp) {
    pose_.position = above.position + above.rotation * localPosition_;
    pose_.rotation = (above.rotation * localRotation_).Normalized();
    pose_.version = poseVersion_;
    pose_.parentStamp = above.stamp;
    pose_.stamp = gNextPoseStamp++;
  }
  return pose_;
}

void GameObject::SetPosition(Vec3 world) {
  PoseChanged();
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  localPosition_ = parent_->Rotation().Inverse() * (world - parent_->Position());
}

void GameObject::SetRotation(Quat world) {
  world = world.Normalized();
  PoseChanged();
  localRotation_ = parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world;
}

void GameObject::Rotate(Vec3 axis, float degrees, Space space) {
  Quat turn = Quat::AngleAxis(degrees, axis);
  PoseChanged();
  if (space == Space::kSelf) {
    localRotation_ = (localRotation_ * turn).Normalized();
  } else {
    // Rotation() caches the old pose under the version bumped above; SetRotation bumps it again,
    // so that cache does not outlive the turn.
    SetRotation(turn * Rotation());
  }
}

void GameObject::RotateEuler(Vec3 degrees, Space space) {
  Quat turn = Quat::Euler(degrees);
  PoseChanged();
  if (space == Space::kSelf) {
    localRotation_ = (localRotation_ * turn).Normalized();
  } else {
    SetRotation(turn * Rotation());
  }
}

void GameObject::Translate(Vec3 delta, Space space) {
  SetPosition(Position() + (space == Space::kSelf ? Rotation() * delta : delta));
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
  HELIX_ASSERT(!parent || !parent->IsDescendantOf(*this), "an object cannot go under its own subtree");
  HELIX_ASSERT(!parent || &parent->GetWorld() == world_, "parent from another world");
  if (parent == parent_) return;
  ++world_->hierarchyRevision_;
  world_->Journal(*this, kChangeParent | kChangePose);
  // Visibility and world pose are read while the old parent is still in place; after the move they
  // would describe the new one.
  bool wasShown = ActiveInHierarchy();
  Vec3 pos = Position();
  Quat rot = Rotation();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  ++poseVersion_;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    SetPosition(pos);
    SetRotation(rot);
  }
  // Moving under a hidden parent hides; a removed parent takes its new children with it.
  if (parent_ && parent_->removed_ && !removed_) world_->Remove(*this);
  if (!wasShown && ActiveInHierarchy()) world_->OnShown(*this);
}

void GameObject::Adopt(std::unique_ptr<Component> component) {
  HELIX_ASSERT(component->object_ == nullptr, "component already has an owner");
  // Register reads the owner and may run OnCreate before it returns, so the owner and the list
  // entry are set first.
  component->object_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  world_->Journal(*this, kChangeComponent);
  world_->Register(ref);
}

}  // namespace engine
