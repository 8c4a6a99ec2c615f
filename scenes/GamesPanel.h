#pragma once
// The games services in the main menu: the client set-up, the panel's component and what the
// games-services panel holds, laid out as the player's own card.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Widgets.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace helix {

/// The player at the top of the panel: the signed-in player's name, large, and its first letter
/// in the avatar; nothing but the service's badge while signed out. It only reads the client and
/// the panel's sign-out button, and writes labels of its own.
class PlayerCard : public engine::ComponentOf<PlayerCard> {
 public:
  engine::ObjectRef signedIn;  ///< the sign-out button: shown while the player is signed in
  engine::Handle<engine::Label> playerName;
  engine::Handle<engine::Label> initial;
  /// What stands in the name's place while signed out.
  engine::Handle<engine::Label> signedOut;
  engine::Handle<engine::Image> avatar;
  void OnFrame() override;
};

/// Places "GoogleLogin" and "GoogleManager" (in that order, so the client is configured before
/// it is first activated) and fills `panel` (the menu's games-services panel) with the status
/// line, sign-in and sign-out, the service screens and the achievement and leaderboard buttons.
void PlaceGamesServices(engine::World& world, engine::GameObject& panel);

}  // namespace helix
