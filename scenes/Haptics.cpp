#include "scenes/Haptics.h"

#include "engine/scene/World.h"
#include "gameplay/GameManager3.h"

namespace helix {

void Haptics::OnStart() {
  // The flags are cleared by the level controller's own start, in this same step.
  sawGameOver_ = false;
  sawLevelCompleted_ = false;
}

void Haptics::OnFrame() {
  engine::Platform& platform = GetWorld().GetPlatform();
  if (GameManager3::gameOver && !sawGameOver_) {
    sawGameOver_ = true;
    if (platform.CanVibrate()) platform.Vibrate(gameOverMilliseconds);
  }
  if (GameManager3::levelCompleted && !sawLevelCompleted_) {
    sawLevelCompleted_ = true;
    if (platform.CanVibrate()) platform.Vibrate(levelCompleteMilliseconds);
  }
}

}  // namespace helix
