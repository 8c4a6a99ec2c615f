#pragma once
// The ghost: a see-through ball beside the player's that falls as the level's best run fell, frame
// for frame, so that the player races their best. Drawn only: it has no body or collider, makes no
// sound, scores nothing, and nothing searches for it (it carries no tag).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace helix {

class GhostBall : public engine::ComponentOf<GhostBall> {
 public:
  /// The player's ball: the ghost keeps to its side.
  engine::ObjectRef ball;
  /// How far beside the ball the ghost goes, in world units along the camera's right.
  float sideOffset = 1.1f;

  void OnStart() override;
  void OnFrame() override;

 private:
  void Place();
};

}  // namespace helix
