// The bonus gems: small glowing gems hanging on the ball's line between rings. They are triggers,
// so the ball falls through them untouched; entering one bursts it into sparks (a visual bonus
// only: the score is the rings').
#include "scenes/Pickups.h"

#include <string>

#include "auxiliary/DoubleScore.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "scenes/Tuning.h"

namespace helix {

namespace {
// Halfway between ring pairs that every tower has (a level-1 tower has six rings and the last).
constexpr float kGemHeights[] = {-7.5f, -17.5f, -27.5f};
constexpr float kGemSize = 0.42f;
constexpr float kTriggerRadius = 0.5f;
}  // namespace

void PlacePickups(engine::World& world) {
  using namespace tuning;
  // The burst: a template, so it is only ever copied; each copy bursts as it comes to life.
  auto& auraObj = world.CreateTemplate("Aura");
  auto& aura = auraObj.AddComponent<engine::ParticleSystem>();
  aura.burstCount = 36;
  aura.speed = 3.2f;
  aura.lifetime = 0.7f;
  aura.size = 0.12f;
  aura.gravity = -2;
  aura.color = {0.55f, 1.0f, 0.95f, 1};
  aura.playOnCreate = true;

  engine::MaterialRef gemMaterial = engine::MakeMaterial("Gem", {0.35f, 1.0f, 0.92f, 1});
  gemMaterial->shininess = 1;
  engine::Mesh gemMesh = engine::meshes::Box({kGemSize, kGemSize, kGemSize});
  for (float y : kGemHeights) {
    auto& pickup = world.CreateObject("DoubleScore");
    pickup.SetPosition({0, y, -kBallOrbit});
    auto& trigger = pickup.AddComponent<engine::SphereCollider>();
    trigger.radius = kTriggerRadius;
    trigger.isTrigger = true;
    auto& gem = world.CreateObject("DoubleScoreObj", &pickup);
    // Stood on a corner, the cube reads as a gem.
    gem.SetLocalRotation(engine::Quat::Euler(45, 0, 35.26f));
    auto& renderer = gem.AddComponent<engine::MeshRenderer>();
    renderer.mesh = gemMesh;
    renderer.sharedMaterial = gemMaterial;
    auto& effect = pickup.AddComponent<DoubleScore>();
    effect.Aura = aura;
    effect.DoubleScoreObj = gem;
  }
}

}  // namespace helix
