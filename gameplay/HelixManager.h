#pragma once
// The tower builder: at the start of the play scene it builds the level's column of rings from
// the scene's ring templates, each ring a child of the builder's own object.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace helix {

class HelixManager : public engine::ComponentOf<HelixManager> {
 public:
  /// Most rings one tower holds before its last ring. Levels far beyond anything playable (or a
  /// damaged stored level) would otherwise try to build billions of rings.
  static constexpr std::int32_t kMaxRings = 5000;

  /// Ring templates: 0 is the top ring, the last is the last ring, those between the middle rings.
  std::vector<engine::ObjectRef> helixRings;
  /// Height multiplier of the next ring; lowered by ringDistance after each ring.
  float ySpawn = 0;
  /// Vertical spacing between consecutive rings, in world units.
  float ringDistance = 5;
  /// Rings built before the last ring.
  std::int32_t numberOfRings = 0;

  void OnStart() override;
  /// Builds one ring from template `ringIndex` at the current ySpawn and lowers ySpawn.
  void SpawnRing(std::int32_t ringIndex);
};

}  // namespace helix
