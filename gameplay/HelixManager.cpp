/*
 * Builds the level's tower once at start: the shared level index sets the ring count, and each
 * SpawnRing call lowers ySpawn for the next, so call order decides height.
 */
#include "gameplay/HelixManager.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "gameplay/GameManager3.h"
#include "gameplay/RingPass.h"

namespace helix {

void HelixManager::OnStart() {
  // Summed in 64 bits so a level near INT32_MAX reaches the cap instead of overflowing; level 1
  // gives 6.
  std::int64_t wanted = static_cast<std::int64_t>(GameManager3::currentLevelIndex) + 5;
  numberOfRings = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, kMaxRings));
  auto templates = static_cast<std::int32_t>(helixRings.size());
  if (templates == 0) return;
  // The pass tracker goes just before the rings, so that it runs where they would.
  RingPass::For(GetWorld(), &Object());
  engine::Random& random = GetWorld().GetRandom();
  for (std::int32_t i = 0; i < numberOfRings; ++i) {
    SpawnRing(i == 0 ? 0 : random.Range(1, templates - 1));
  }
  SpawnRing(templates - 1);
}

void HelixManager::SpawnRing(std::int32_t ringIndex) {
  if (ringIndex < 0 || ringIndex >= static_cast<std::int32_t>(helixRings.size())) return;
  engine::GameObject* source = helixRings[static_cast<std::size_t>(ringIndex)].Get();
  if (!source) return;
  engine::World& world = GetWorld();
  engine::Vec3 position = Object().Up() * ySpawn;
  engine::GameObject& ring = world.Instantiate(*source, position, engine::Quat::Identity());
  ring.SetParent(&Object(), true);
  // Not reached when no ring was built, so an empty template leaves no gap; the defaults give 0,
  // -5, -10.
  ySpawn -= ringDistance;
}

}  // namespace helix
