#pragma once
// The games-services client of the run, as both games-services components reach it.
#include "engine/services/GamesServicesClient.h"

namespace engine {
class World;
}

namespace helix {

/// The client installed in `world`; the first call installs the local client (the local player
/// and the game's achievements and leaderboards) when nothing else was installed before.
engine::GamesServicesClient& GamesClient(engine::World& world);

}  // namespace helix
