/*
 * Reads the saved stage counter once at start, 0 if none is stored, for display only: both buttons
 * load the same scene whatever its value.
 */
#include "auxiliary/StageControll.h"

#include <string>

#include "engine/scene/World.h"
#include "game/PrefKeys.h"
#include "game/SceneNames.h"

namespace helix {

void StageControll::OnStart() {
  playerStage = GetWorld().Prefs().GetInt(prefs::kPlayerStage, 0);
  if (engine::Label* text = playerStageText.Get()) text->SetText(std::to_string(playerStage));
}

void StageControll::GameStartButton() { GetWorld().LoadScene(kGameScene); }

void StageControll::Stage1() { GetWorld().LoadScene(kGameScene); }

}  // namespace helix
