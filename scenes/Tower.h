#pragma once
// The tower's level design: the ring templates and the materials that tell segments apart.
#include <string_view>
#include <vector>

#include "engine/render/Renderables.h"
#include "engine/scene/World.h"

namespace helix {

/// One character per 30-degree slot: 'S' safe, 'U' unsafe, 'L' last ring, '.' a gap.
/// Slot i is centred on i × 30 degrees about the tower's up axis, measured from forward (+z)
/// clockwise seen from above; the ball bounces at 180 degrees, the side facing the camera.
struct RingDesign {
  std::string_view name;
  std::string_view slots;
};

/// Top ring first, middle rings, last ring last.
const std::vector<RingDesign>& RingDesigns();

struct TowerMaterials {
  engine::MaterialRef safe, unsafe, lastRing, column;
};
TowerMaterials MakeTowerMaterials();

/// Builds a ring template from a design: a root with the ring pass detector and one child
/// segment per filled slot, each with its renderer and collider.
engine::GameObject& BuildRingTemplate(engine::World& world, const RingDesign& design,
                                      const TowerMaterials& materials);

}  // namespace helix
