#pragma once
// The games-services client of the run, as both games-services components reach it.
#include <array>
#include <string>

#include "engine/services/GamesServicesClient.h"
#include "engine/services/LocalGamesServices.h"

namespace engine {
class World;
}

namespace helix {

/// The client installed in `world`; the first call installs the local client (the local player
/// and the game's achievements and leaderboards) when nothing else was installed before.
engine::GamesServicesClient& GamesClient(engine::World& world);

/// The names of the game's achievements and leaderboards, and the words of the service's
/// screens, in one language.
struct GamesTexts {
  /// The five star achievements' and the four leaderboards' names, in GPGSIds order.
  std::array<std::string, 5> achievements = {"10 stars", "100 stars", "500 stars", "1000 stars",
                                             "1500 stars"};
  std::array<std::string, 4> leaderboards = {"Turn mode", "Real time", "Arcade", "Multiplayer"};
  engine::GamesCatalogue::Words words;
};

/// Shows `texts` on the local client's screens from now on; a client of another kind draws its
/// own screens and is left alone.
void LocaliseGamesClient(engine::World& world, const GamesTexts& texts);

}  // namespace helix
