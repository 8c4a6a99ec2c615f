/*
 * Three independent components that fit the column to the level, puff on contact and cap falling
 * speed; each does nothing when the component it drives is absent.
 */
#include "scenes/BallAndColumn.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "engine/ui/MotionSystem.h"
#include "gameplay/GameManager3.h"
#include "gameplay/HelixManager.h"

namespace helix {

void TowerColumn::OnStart() {
  auto* renderer = Object().GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  std::int64_t rings = std::clamp<std::int64_t>(
      static_cast<std::int64_t>(GameManager3::currentLevelIndex) + 6, 1, HelixManager::kMaxRings + 1);
  // One gap fewer than rings, plus 2 units at each end: level 1 gives 7 rings and a height of 34,
  // spanning 2 down to -32.
  float height = static_cast<float>(rings - 1) * ringDistance + 4;
  renderer->mesh = engine::meshes::Cylinder(radius, height, 40);
  // From 2 units above the top ring down to 2 below the last.
  Object().SetLocalPosition({0, 2 - height * 0.5f, 0});
}

void BounceSplash::OnContactBegin(engine::GameObject& /*other*/) {
  auto* fx = Object().GetComponent<engine::ParticleSystem>();
  if (!fx) return;
  // With motion reduced the puff is thinner.
  int full = fx->burstCount;
  if (const auto* motion = GetWorld().FindSystem<engine::MotionSystem>())
    fx->burstCount = std::max(1, static_cast<int>(std::lround(static_cast<float>(full) * motion->BurstShare())));
  fx->Play();
  // Play must see the reduced count, but the full one goes back afterwards, or each bounce would
  // shrink the next puff further.
  fx->burstCount = full;
}

void FallSpeedLimit::OnStart() { body_ = Object().GetComponent<engine::RigidBody>(); }

void FallSpeedLimit::OnFrame() {
  engine::RigidBody* body = body_.Get();
  if (!body) return;
  engine::Vec3 v = body->Velocity();
  // Only downward speed is capped: at 18, -25 becomes -18, while bounces upward and sideways
  // motion pass unchanged.
  if (v.y < -maxFallSpeed) body->SetVelocity({v.x, -maxFallSpeed, v.z});
}

}  // namespace helix
