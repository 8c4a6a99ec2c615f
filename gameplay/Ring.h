#pragma once
// Ring pass detection: once the ball is below a ring, the ring counts as passed, scores and goes.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace helix {

class Ring : public engine::ComponentOf<Ring> {
 public:
  /// The ball, found at start by the tag "Player".
  engine::ObjectRef player;

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace helix
