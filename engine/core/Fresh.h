#pragma once
// A member that a copy of its owner does not take: the copy starts from a value-initialised T.
// A component keeps its live state (particles in flight, its voice in the mixer, its record in
// the physics world) in one, so that the compiler's own copy constructor copies every setting,
// the ones added later included, and nothing that belongs to the original.
namespace engine {

template <class T>
class Fresh {
 public:
  Fresh() = default;
  Fresh(const Fresh&) {}
  Fresh& operator=(const Fresh&) = delete;

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_{};
};

}  // namespace engine
