#pragma once
// The physical side of scene objects: what the ball and the ring segments are made of.
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"

namespace helix {

/// Gives a ring segment its collider, shaped like its mesh.
void AddSegmentCollider(engine::GameObject& segment, const engine::Mesh& mesh);
/// Gives the ball its rigid body (under gravity, held to its vertical line) and sphere collider.
/// Returns the rigid body component as a generic component handle for the ball's `playerRB`.
void AddBallBody(engine::GameObject& ball, float radius);
/// Sets the gravity of the scene being built.
void SetSceneGravity(engine::World& world, engine::Vec3 gravity);

}  // namespace helix
