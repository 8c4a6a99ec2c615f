#pragma once
// The numbers that make the play feel the way it does, in one place.
#include "engine/core/Math.h"

namespace helix::tuning {

/// Gravity of the play scene: stronger than Earth's so the fall reads as snappy.
inline constexpr engine::Vec3 kGravity{0, -14, 0};
/// Upward speed of every bounce (the ball's default).
inline constexpr float kBounceForce = 6;  // peak 6²/(2·14) ≈ 1.3 units above the ring
/// Vertical spacing of the rings.
inline constexpr float kRingDistance = 5;
/// Degrees per unit of raw pointer movement per second: at 60 frames a second a drag across half
/// the 1080-wide screen (540 px × 0.1 units) turns the tower 54 × 200 / 60 = 180 degrees.
inline constexpr float kRotationSpeed = 200;

/// Ring geometry: twelve slots of 30 degrees between the column and the rim.
inline constexpr int kSlots = 12;
inline constexpr float kSlotDegrees = 360.0f / kSlots;
inline constexpr float kInnerRadius = 0.95f;
inline constexpr float kOuterRadius = 3.0f;
inline constexpr float kRingThickness = 0.5f;
inline constexpr float kColumnRadius = 0.95f;

/// The ball bounces on the side of the tower that faces the camera.
inline constexpr float kBallRadius = 0.32f;
inline constexpr float kBallOrbit = 2.0f;  // distance from the tower's axis
/// Fastest fall: a long drop through several gaps stays readable.
inline constexpr float kMaxFallSpeed = 16;
/// Starting height above the top ring (the top ring stands at y = 0).
inline constexpr float kBallStartHeight = 2.5f;

/// Camera: behind and above the ball, looking down at the tower.
inline constexpr engine::Vec3 kCameraOffset{0, 4.5f, -10.5f};
inline constexpr float kCameraPitchDegrees = 34;
inline constexpr float kCameraFov = 60;
/// Fraction of the way the camera closes on its goal each frame.
inline constexpr float kCameraSmooth = 0.1f;

}  // namespace helix::tuning
