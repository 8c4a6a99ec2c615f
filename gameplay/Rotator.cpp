/*
 * Turns an object by the sideways movement of a held pointer, and eases another object towards a
 * point at a constant offset from its target.
 */
#include "gameplay/Rotator.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace helix {

void Rotator::OnStart() { GetWorld().GetInput().RequestPointerLock(); }

void Rotator::OnFrame() {
  engine::World& world = GetWorld();
  const engine::Input& input = world.GetInput();
  if (!input.PointerHeld()) return;
  // A delta of 10 in a 0.02 s frame at speed 150 gives -(10 * 150 * 0.02) = -30 degrees.
  float angle = -(input.PointerDeltaX() * rotationSpeed * world.GetTime().DeltaTime());
  Object().Rotate({0, 1, 0}, angle, engine::Space::kSelf);
}

void CameraFollow::OnStart() {
  if (engine::GameObject* t = target.Get()) offset = Object().Position() - t->Position();
}

void CameraFollow::OnAfterFrame() {
  engine::GameObject* t = target.Get();
  if (!t) return;
  engine::Vec3 goal = t->Position() + offset;
  engine::Vec3 p = Object().Position();
  float k = std::clamp(smoothSpeed, 0.0f, 1.0f);
  Object().SetPosition(k >= 1 ? goal : p + (goal - p) * k);
}

}  // namespace helix
