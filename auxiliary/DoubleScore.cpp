#include "auxiliary/DoubleScore.h"

#include "engine/scene/World.h"

namespace helix {

void DoubleScore::OnTriggerEnter(engine::GameObject& other) {
  if (!other.CompareTag("Player")) return;
  engine::ParticleSystem* aura = Aura.Get();
  engine::GameObject* gem = DoubleScoreObj.Get();
  if (!aura || !gem) return;
  engine::World& world = GetWorld();
  engine::GameObject& copy =
      world.Instantiate(aura->Object(), gem->Position(), engine::Quat::Identity());
  copy.SetParent(gem, true);
  if (auto* renderer = gem->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
  // Only the template is told to play; whether a copy bursts by itself is the template's setting.
  aura->Play();
}

}  // namespace helix
