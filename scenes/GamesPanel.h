#pragma once
// The games services in the main menu: the client set-up, the panel's component and what the
// games-services panel holds.
namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace helix {

/// Places "GoogleLogin" and "GoogleManager" (in that order, so the client is configured before
/// it is first activated) and fills `panel` (the menu's games-services panel) with the status
/// line, sign-in and sign-out, the service screens and the achievement and leaderboard buttons.
void PlaceGamesServices(engine::World& world, engine::GameObject& panel);

}  // namespace helix
