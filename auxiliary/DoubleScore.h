#pragma once
// A bonus pickup's effect: when the ball enters the pickup's trigger, the gem stops being drawn
// and a copy of the Aura effect is left on it. No score, flag or preference changes.
#include "engine/render/Renderables.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace helix {

class DoubleScore : public engine::ComponentOf<DoubleScore> {
 public:
  /// The effect template that is copied, and the effect that is told to play.
  engine::Handle<engine::ParticleSystem> Aura;
  /// The pickup's visible object (it has a mesh renderer).
  engine::ObjectRef DoubleScoreObj;

  void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace helix
