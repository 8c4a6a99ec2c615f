#pragma once
// Components: the game's logic, owned by scene objects and driven by the world.
//
// A game component derives from ComponentOf<Self> (which makes it copyable into template
// copies) and overrides only the callbacks it needs; the world calls each callback in the frame
// order of World::Frame. Callbacks are public so that the world can tell, at compile time,
// which ones a component type really has and skip the rest for free.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Handle.h"

namespace engine {

class GameObject;
class World;

class Component {
 public:
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  /// The owning object; valid for as long as this component lives.
  GameObject& Object() const { return *object_; }
  /// The world this component lives in.
  World& GetWorld() const;

  /// A disabled component gets no start, per-frame or after-frame calls (contacts still come).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Created() const { return created_; }
  bool Started() const { return started_; }
  /// Creation order among all objects and components: a smaller number was created earlier.
  std::uint64_t CreationOrder() const { return serial_; }

  /// The component's class name, for log lines.
  std::string TypeName() const;

  // ---- callbacks (empty by default) ----
  /// Once, when the component comes to life (after the scene builder set its fields).
  virtual void OnCreate() {}
  /// Once, before the first per-frame call, in the start step of a frame.
  virtual void OnStart() {}
  /// Every frame, after physics.
  virtual void OnFrame() {}
  /// Every frame, after every component's OnFrame.
  virtual void OnAfterFrame() {}
  /// A collider of this object began touching a collider of `other`.
  virtual void OnContactBegin(GameObject& /*other*/) {}
  /// `other` entered a trigger collider of this object.
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  /// The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}

  enum Callback : unsigned {
    kHasFrame = 1u << 0,
    kHasAfterFrame = 1u << 1,
    kHasStart = 1u << 2,
  };

 protected:
  Component() = default;
  // A copy takes the settings, never the identity: it belongs to whichever object adopts it.
  Component(const Component& other) : enabled_(other.enabled_) {}

 private:
  friend class World;
  friend class GameObject;
  template <class T>
  friend class Handle;

  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual unsigned CallbackMask() const = 0;

  GameObject* object_ = nullptr;
  std::uint64_t serial_ = 0;  // handed out in creation order, so it is the creation order too
  std::uint32_t slot_ = 0;
  // Places in the world's ordered lists, so that a removal need not search them.
  std::uint32_t listAt_ = 0, frameAt_ = kNowhere, afterFrameAt_ = kNowhere;
  static constexpr std::uint32_t kNowhere = ~std::uint32_t{0};
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
};

/// Base for concrete components: `class Ball : public ComponentOf<Ball> { ... };`.
/// `Base` lets a component extend another concrete-able base (for example a UI widget).
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 protected:
  using Base::Base;

 private:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  unsigned CallbackMask() const override {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&Derived::OnFrame), void (Component::*)()>)
      mask |= Component::kHasFrame;
    if constexpr (!std::is_same_v<decltype(&Derived::OnAfterFrame), void (Component::*)()>)
      mask |= Component::kHasAfterFrame;
    if constexpr (!std::is_same_v<decltype(&Derived::OnStart), void (Component::*)()>)
      mask |= Component::kHasStart;
    return mask;
  }
};

}  // namespace engine
