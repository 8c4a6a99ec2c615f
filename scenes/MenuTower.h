#pragma once
// Behind the main menu: the tower of the level the player is on, in that level's palette,
// turning slowly under the menu's sky. Only a picture: no bodies, no rules.
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"

namespace helix {

/// Turns its object slowly about the vertical, in real frame time so a frozen game (the time
/// scale the play left at 0) does not stop the picture.
class SlowSpin : public engine::ComponentOf<SlowSpin> {
 public:
  float degreesPerSecond = 14;
  void OnFrame() override;
};

/// Places the camera, the light and the turning tower under the menu's own sky, and clears the
/// menu's full-screen backdrop `canvas` so the view shows through.
void PlaceMenuTower(engine::World& world, engine::GameObject& canvas);

/// The menu title's look over the sky and the tower: a dark rim and a drop shadow.
void MenuTitleLook(engine::Label& title);

}  // namespace helix
