#pragma once
// The bonus gems of the play scene.
namespace engine {
class World;
}

namespace helix {

/// Places a few bonus gems on the ball's line between rings, with their burst effect.
void PlacePickups(engine::World& world);

}  // namespace helix
