/*
 * Hands out the world's games-services client, building a local one on the first request if none
 * is installed. Catalogue joins the fixed ids with display names for both the installation and a
 * later change of language, so the ids stay while the words change. LocaliseGamesClient goes
 * through GamesClient too, so it may itself be the call that installs the client.
 */
#include "services/GamesClient.h"

#include <memory>
#include <string>

#include "engine/scene/World.h"
#include "engine/services/GamesServices.h"
#include "engine/services/LocalGamesServices.h"
#include "game/PrefKeys.h"
#include "services/GPGSIds.h"

namespace helix {

namespace {

// Names and ids are paired by index: texts.achievements[1], "100 stars" by default, goes with
// achievement_star100. The loops run to the size of the text arrays, so a name added there needs
// its id here, or the loop reads past the id list.
engine::GamesCatalogue Catalogue(const GamesTexts& texts) {
  const std::string_view achievements[] = {GPGSIds::achievement_star10, GPGSIds::achievement_star100,
                                           GPGSIds::achievement_star500, GPGSIds::achievement_star1000,
                                           GPGSIds::achievement_star1500};
  const std::string_view leaderboards[] = {
      GPGSIds::leaderboard_turn_mode_ranking, GPGSIds::leaderboard_realtime_mode_ranking,
      GPGSIds::leaderboard_arcade_rangking, GPGSIds::leaderboard_multiplayer_ranking};
  engine::GamesCatalogue c;
  for (std::size_t i = 0; i < texts.achievements.size(); ++i)
    c.achievements.push_back({std::string(achievements[i]), texts.achievements[i]});
  for (std::size_t i = 0; i < texts.leaderboards.size(); ++i)
    c.leaderboards.push_back({std::string(leaderboards[i]), texts.leaderboards[i]});
  c.words = texts.words;
  return c;
}

}  // namespace

engine::GamesServicesClient& GamesClient(engine::World& world) {
  auto& services = world.GetSystem<engine::GamesServices>();
  if (!services.Client()) {
    engine::LocalPlayer player{std::string(settings::kLocalPlayerId),
                               std::string(settings::kLocalPlayerName)};
    // The empty braces stand for a default GamesTexts, so the English names apply until
    // LocaliseGamesClient replaces them.
    auto local = std::make_unique<engine::LocalGamesServices>(world, player, Catalogue({}));
    // The game's one score is the arcade ranking's; the rules post nothing, so the local service
    // takes the saved best itself, as the studio's service would be sent it.
    local->PostSavedPreference(std::string(prefs::kBestScore),
                               std::string(GPGSIds::leaderboard_arcade_rangking));
    // Ownership moves to the system and leaves local empty, so the saved score is hooked up
    // beforehand.
    services.SetClient(std::move(local));
  }
  return *services.Client();
}

void LocaliseGamesClient(engine::World& world, const GamesTexts& texts) {
  if (auto* local = dynamic_cast<engine::LocalGamesServices*>(&GamesClient(world)))
    local->SetCatalogue(Catalogue(texts));
}

}  // namespace helix
