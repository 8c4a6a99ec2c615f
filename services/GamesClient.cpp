#include "services/GamesClient.h"

#include <memory>
#include <string>

#include "engine/scene/World.h"
#include "engine/services/GamesServices.h"
#include "engine/services/LocalGamesServices.h"
#include "services/GPGSIds.h"

namespace helix {

namespace {

engine::GamesCatalogue Catalogue() {
  auto s = [](std::string_view v) { return std::string(v); };
  engine::GamesCatalogue c;
  c.achievements = {{s(GPGSIds::achievement_star10), "10 Stars"},
                    {s(GPGSIds::achievement_star100), "100 Stars"},
                    {s(GPGSIds::achievement_star500), "500 Stars"},
                    {s(GPGSIds::achievement_star1000), "1000 Stars"},
                    {s(GPGSIds::achievement_star1500), "1500 Stars"}};
  c.leaderboards = {{s(GPGSIds::leaderboard_turn_mode_ranking), "Turn Mode"},
                    {s(GPGSIds::leaderboard_realtime_mode_ranking), "Realtime Mode"},
                    {s(GPGSIds::leaderboard_arcade_rangking), "Arcade"},
                    {s(GPGSIds::leaderboard_multiplayer_ranking), "Multiplayer"}};
  return c;
}

}  // namespace

engine::GamesServicesClient& GamesClient(engine::World& world) {
  auto& services = world.GetSystem<engine::GamesServices>();
  if (!services.Client()) {
    engine::LocalPlayer player{std::string(settings::kLocalPlayerId),
                               std::string(settings::kLocalPlayerName)};
    services.SetClient(std::make_unique<engine::LocalGamesServices>(world, player, Catalogue()));
  }
  return *services.Client();
}

}  // namespace helix
