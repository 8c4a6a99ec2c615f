#pragma once
// Scene objects: a name, a tag, an active flag, a pose under an optional parent, children and
// components. Objects are created, copied and removed through the World, which owns them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class World;

enum class Space { kSelf, kWorld };

/// The tag every object starts with.
inline constexpr std::string_view kUntagged = "Untagged";

/// An object's name, shared by a template's copies until one is renamed.
using SharedName = std::shared_ptr<const std::string>;

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return *name_; }
  void SetName(std::string_view name) { name_ = std::make_shared<const std::string>(name); }
  const std::string& Tag() const { return *tag_; }
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return *tag_ == tag; }

  /// The object's own active flag.
  bool ActiveSelf() const { return active_; }
  /// False when this object or any ancestor is hidden.
  bool ActiveInHierarchy() const;
  /// Shows or hides the object (and so its subtree). Showing brings to life components that were
  /// waiting for it.
  void SetActive(bool active);

  /// Marked for removal: skipped by searches and callbacks; gone at the end of the frame.
  bool IsRemoved() const { return removed_; }
  /// Kept across scene loads (only whole trees from a root are kept).
  bool IsKept() const { return kept_; }
  /// A template: inert (no callbacks, no searches, no physics), only copied.
  bool IsTemplate() const { return template_; }
  /// Made by World::Instantiate from a template.
  bool IsCopy() const { return copy_; }

  // ---- pose ----
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    PoseChanged();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    PoseChanged();
  }
  /// World position and rotation, derived through the parents (cached until a pose above or at
  /// this object changes).
  Vec3 Position() const { return WorldPose().position; }
  Quat Rotation() const { return WorldPose().rotation; }
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
  Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
  Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
  /// Turns by `degrees` about `axis`: an axis of the object's own frame (after its current
  /// rotation) for Space::kSelf, a world axis for Space::kWorld.
  void Rotate(Vec3 axis, float degrees, Space space = Space::kSelf);
  /// One Euler rotation (degrees, z then x then y) applied about the world axes or own axes.
  void RotateEuler(Vec3 degrees, Space space = Space::kSelf);
  /// Moves by `delta`, given in world axes or in the object's own axes.
  void Translate(Vec3 delta, Space space = Space::kSelf);

  // ---- hierarchy ----
  /// The parent, or nullptr for a root; valid for the current call.
  GameObject* Parent() const { return parent_; }
  /// Children in the order they were attached; valid until the hierarchy changes.
  const std::vector<GameObject*>& Children() const { return children_; }
  /// Moves under `parent` (nullptr: to the root). With `keepWorldPose` the world position and
  /// rotation stay as they were; otherwise the local pose is kept.
  void SetParent(GameObject* parent, bool keepWorldPose = true);
  /// True when `ancestor` is this object or one of its ancestors.
  bool IsDescendantOf(const GameObject& ancestor) const;

  // ---- components ----
  /// Adds a component, owned by this object; the reference lives as long as the object.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Adopt(std::move(owned));
    return ref;
  }
  /// The first component of type T (or derived from it), or nullptr; valid for the current call.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  World& GetWorld() const { return *world_; }
  /// Creation order: a smaller number was created earlier.
  std::uint64_t Order() const { return serial_; }

 private:
  friend class World;
  template <class T>
  friend class Handle;
  GameObject(World& world, SharedName name);

  // The world pose as last derived. It is valid while this object's pose version is the one it
  // was derived from and the parent's cache is the one it was derived under; every derivation
  // gets a new process-wide stamp, so a check is a few integer compares up the parent chain.
  struct PoseCache {
    Vec3 position;
    Quat rotation;
    std::uint64_t version = 0;
    std::uint64_t parentStamp = 0;
    std::uint64_t stamp = 0;
  };
  const PoseCache& WorldPose() const;
  // A new pose version, and a journal record for the systems that follow poses.
  void PoseChanged();
  void Adopt(std::unique_ptr<Component> component);

  // Tens of thousands of these make a tall tower: names are shared with the template and tags
  // are the world's (one string per distinct tag), and small fields are packed together.
  World* world_;
  SharedName name_;
  const std::string* tag_;
  Vec3 localPosition_;
  Quat localRotation_;
  std::uint32_t slot_ = 0;
  std::uint64_t poseVersion_ = 1;
  mutable PoseCache pose_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint64_t serial_ = 0;  // handed out in creation order, so it is the creation order too
  std::uint32_t listAt_ = 0;  // place in the world's list of objects
  bool active_ : 1 = true;
  bool removed_ : 1 = false;
  bool kept_ : 1 = false;
  bool template_ : 1 = false;
  bool copy_ : 1 = false;
};

template <class T>
void Handle<T>::Assign(T* target) {
  if (!target) return;
  if constexpr (std::is_same_v<T, GameObject>) {
    slot_ = target->slot_;
    serial_ = target->serial_;
  } else {
    const Component* c = target;
    slot_ = c->slot_;
    serial_ = c->serial_;
  }
}

}  // namespace engine
