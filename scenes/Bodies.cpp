#include "scenes/Bodies.h"

namespace helix {

void AddSegmentCollider(engine::GameObject& /*segment*/, const engine::Mesh& /*mesh*/) {}
void AddBallBody(engine::GameObject& /*ball*/, float /*radius*/) {}
void SetSceneGravity(engine::World& /*world*/, engine::Vec3 /*gravity*/) {}

}  // namespace helix
