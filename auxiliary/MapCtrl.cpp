#include "auxiliary/MapCtrl.h"

#include <limits>
#include <string>

#include "engine/core/LaunchResets.h"
#include "engine/scene/World.h"
#include "game/Panels.h"
#include "game/PrefKeys.h"
#include "game/SceneNames.h"

namespace helix {

engine::Handle<MapCtrl> MapCtrl::instance;

// Every launch of the game starts with this as a new process has it.
namespace {
[[maybe_unused]] const bool kResetsAtLaunch =
    engine::RegisterLaunchReset("MapCtrl::instance", [] { MapCtrl::instance.Reset(); });
}  // namespace

std::int32_t NextStageCounter(std::int32_t counter) {
  return counter == std::numeric_limits<std::int32_t>::max() ? counter : counter + 1;
}

void MapCtrl::OnStart() {
  playerStage = GetWorld().Prefs().GetInt(prefs::kPlayerStage, 0);
  if (engine::Label* text = playerStageText.Get()) text->SetText(std::to_string(playerStage));
  StageNumber = playerStage;
  instance = *this;
  // A counter outside the map (damaged, or past the last stage) shows no entry.
  if (playerStage >= 0 && static_cast<std::size_t>(playerStage) < stageMap.size())
    Show(stageMap[static_cast<std::size_t>(playerStage)], true);
  if (engine::Label* text = StageNumberText.Get())
    text->SetText("LEVEL : " + std::to_string(StageNumber));
}

void MapCtrl::NextStageButton() {
  playerStage = NextStageCounter(playerStage);
  GetWorld().Prefs().SetInt(prefs::kPlayerStage, playerStage);
  GetWorld().LoadScene(kGameScene);
}

void MapCtrl::MenuButton() {
  playerStage = NextStageCounter(playerStage);
  GetWorld().LoadScene(kMainScene);
  GetWorld().Prefs().SetInt(prefs::kPlayerStage, playerStage);
}

}  // namespace helix
