// The dump's games-services section, read from the local client when the run has one.
#include "automation/ScriptPlayer.h"
#include "engine/scene/World.h"
#include "engine/services/GamesServices.h"
#include "engine/services/LocalGamesServices.h"

namespace sim {

void AddServicesSection(engine::World& world, Json& dump) {
  Json services = Json::Object();
  const engine::LocalGamesServices* local = nullptr;
  // With no games-services system, or a client of another type, local stays null and the section
  // still gets its four keys, reading as signed out.
  if (auto* system = world.FindSystem<engine::GamesServices>())
    local = dynamic_cast<const engine::LocalGamesServices*>(system->Client());
  bool signedIn = local && local->SignedIn();
  services.Set("signedIn", signedIn);
  // Stays a default Json while signed out, else holds id then name; signedIn implies local is
  // non-null.
  Json player;
  if (signedIn) {
    player = Json::Array();
    player.Push(local->LocalUserId());
    player.Push(local->LocalUserName());
  }
  services.Set("player", std::move(player));
  Json unlocked = Json::Array();
  // Depends on the client alone, so unlocked ids are listed even while signed out.
  if (local)
    for (const std::string& id : local->Store().Unlocked()) unlocked.Push(id);
  services.Set("unlocked", std::move(unlocked));
  std::string shown = local ? local->ShownScreen() : std::string();
  services.Set("shown", shown.empty() ? Json() : Json(shown));
  dump.Set("services", std::move(services));
}

}  // namespace sim
