#pragma once
// Moves and spins its object by the device tilt; touching an object tagged "finish" logs
// "GameOver", shows the GameClear panel and freezes time.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace helix {

class Acceleration : public engine::ComponentOf<Acceleration> {
 public:
  engine::ObjectRef cuber;
  /// Units per second at full tilt; times 10, degrees per second of spin.
  float speed = 10;
  engine::ObjectRef GameClear;

  void OnFrame() override;
  void OnContactBegin(engine::GameObject& other) override;
};

}  // namespace helix
