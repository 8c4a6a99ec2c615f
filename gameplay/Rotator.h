#pragma once
// The tower rotator and the camera follower: the player's control and view.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace helix {

/// Turns its object about its own up axis while the player drags sideways.
class Rotator : public engine::ComponentOf<Rotator> {
 public:
  /// Degrees per unit of horizontal pointer movement per second of frame time.
  float rotationSpeed = 150;

  void OnStart() override;
  void OnFrame() override;
};

/// Keeps the camera at a fixed offset from its target, closing a fixed fraction of the distance
/// after every frame.
class CameraFollow : public engine::ComponentOf<CameraFollow> {
 public:
  engine::ObjectRef target;
  /// Camera position minus target position, captured at start.
  engine::Vec3 offset;
  /// Fraction of the remaining distance covered per frame (clamped to 0..1).
  float smoothSpeed = 0.03f;

  void OnStart() override;
  void OnAfterFrame() override;
};

}  // namespace helix
