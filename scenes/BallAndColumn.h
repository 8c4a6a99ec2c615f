#pragma once
// The tower column and the ball's dressing: small components of the play scene that carry no
// game rules (the column sized to the tower, a cap on the fall speed, a puff where the ball lands).
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class RigidBody;
}

namespace helix {

/// Sizes the tower's central column to the level's tower once the level is known (the column's
/// object sits at the top ring's height; its renderer gets a cylinder from above the top ring to
/// below the last ring).
class TowerColumn : public engine::ComponentOf<TowerColumn> {
 public:
  float ringDistance = 5;
  float radius = 1;
  void OnStart() override;
};

/// Caps how fast its object's rigid body falls, so a long drop through several gaps stays
/// readable and the camera keeps the ball on screen.
class FallSpeedLimit : public engine::ComponentOf<FallSpeedLimit> {
 public:
  float maxFallSpeed = 18;
  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Handle<engine::RigidBody> body_;
};

/// A little puff of particles where the ball bounces.
class BounceSplash : public engine::ComponentOf<BounceSplash> {
 public:
  void OnContactBegin(engine::GameObject& other) override;
};

}  // namespace helix
