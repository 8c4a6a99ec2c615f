#pragma once
// A short buzz of the phone when an attempt ends: a longer one on a game over, a light one on a
// completed level. On Android, and on a page whose browser can vibrate; a desktop has nothing to
// buzz.
#include "engine/scene/Component.h"

namespace helix {

/// Watches the level controller's flags and asks the platform for a vibration once when each is
/// raised.
class Haptics : public engine::ComponentOf<Haptics> {
 public:
  int gameOverMilliseconds = 120;
  int levelCompleteMilliseconds = 40;

  void OnStart() override;
  void OnFrame() override;

 private:
  bool sawGameOver_ = false;
  bool sawLevelCompleted_ = false;
};

}  // namespace helix
