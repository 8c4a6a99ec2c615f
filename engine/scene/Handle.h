#pragma once
// Weak handles to scene objects and components. A handle names a slot and the serial number
// of what was put there; once the object is removed (at the end of the frame that removed it)
// the serial no longer matches and the handle reads as absent. Serials are unique for the whole
// process, so a handle kept from an earlier world never finds something new.
#include <cstdint>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

namespace detail {
/// The live object or component in `slot` with `serial`, or nullptr (valid for the current frame).
GameObject* ResolveObject(std::uint32_t slot, std::uint64_t serial);
Component* ResolveComponent(std::uint32_t slot, std::uint64_t serial);
}  // namespace detail

template <class T>
class Handle {
 public:
  Handle() = default;
  /// A handle to `target`; a null pointer gives an empty handle.
  Handle(T* target) { Assign(target); }  // NOLINT(google-explicit-constructor)
  Handle(T& target) { Assign(&target); }  // NOLINT(google-explicit-constructor)
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Handle(const Handle<U>& other) : slot_(other.slot_), serial_(other.serial_) {}  // NOLINT

  /// The target, or nullptr once it is gone. Do not keep the pointer past the current call.
  T* Get() const {
    if (serial_ == 0) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return detail::ResolveObject(slot_, serial_);
    } else {
      return static_cast<T*>(detail::ResolveComponent(slot_, serial_));
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  /// True when the handle was never set (as opposed to set to something now gone).
  bool Empty() const { return serial_ == 0; }
  void Reset() { slot_ = 0, serial_ = 0; }

  bool operator==(const Handle& o) const { return serial_ == o.serial_; }

 private:
  template <class U>
  friend class Handle;
  void Assign(T* target);

  std::uint32_t slot_ = 0;
  std::uint64_t serial_ = 0;
};

using ObjectRef = Handle<GameObject>;

}  // namespace engine
