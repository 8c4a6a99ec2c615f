/*
 * Loads the main scene on request, and each frame keeps a hint hidden on Android and shown
 * elsewhere.
 */
#include "scenes/TiltExtras.h"

#include <string>

#include "engine/scene/World.h"
#include "scenes/Scenes.h"

namespace helix {

void TiltSceneExit::BackToMenu() {
  GetWorld().LoadScene(std::string(kMainScene));
}

void KeyboardHint::OnFrame() {
  engine::GameObject* shown = hint.Get();
  bool sensor = GetWorld().GetPlatform().IsAndroid();
  // Equal values mean the hint is in the wrong state.
  if (shown && shown->ActiveSelf() == sensor) shown->SetActive(!sensor);
}

}  // namespace helix
