#pragma once
// Showing and hiding the screens' panels and buttons through their scene references. A reference
// the scene left empty does nothing and reads as hidden.
#include "engine/scene/GameObject.h"

namespace helix {

/// Sets the object's own active flag.
inline void Show(const engine::ObjectRef& ref, bool shown) {
  if (engine::GameObject* o = ref.Get()) o->SetActive(shown);
}

/// The object's own active flag (false for an empty reference).
inline bool Shown(const engine::ObjectRef& ref) {
  engine::GameObject* o = ref.Get();
  return o && o->ActiveSelf();
}

}  // namespace helix
