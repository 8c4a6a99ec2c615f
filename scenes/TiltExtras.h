#pragma once
// What the tilt scene holds besides the rules: the way back to the menu from its clear card, and
// the keyboard hint, which only a device without a tilt sensor needs.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace helix {

/// The clear card's way out: loads the menu. Time stays as the goal left it (frozen), as it does
/// when the play scene's game-over card leaves for the menu.
class TiltSceneExit : public engine::ComponentOf<TiltSceneExit> {
 public:
  void BackToMenu();
};

/// Shows `hint` only where the device has no tilt sensor to steer with (every platform but a
/// phone), and hides it where it has one.
class KeyboardHint : public engine::ComponentOf<KeyboardHint> {
 public:
  engine::ObjectRef hint;
  void OnFrame() override;
};

}  // namespace helix
