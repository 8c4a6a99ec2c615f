#include "scenes/Celebration.h"

#include <string>

#include "engine/scene/World.h"
#include "game/PrefKeys.h"
#include "gameplay/GameManager3.h"
#include "scenes/Palettes.h"
#include "scenes/Ui.h"

namespace helix {

void Celebration::OnStart() {
  // The game-over scoring compares with what is stored when the attempt ends, which nothing
  // changes while it runs: the best as it stands now.
  bestBefore_ = GetWorld().Prefs().GetInt(prefs::kBestScore, 0);
  if (engine::Confetti* burst = confetti.Get()) {
    const Palette& p = PaletteForLevel(GameManager3::currentLevelIndex);
    burst->colors = {
        p.safe,           ui::colors::kLastRing, p.skyTop, ui::colors::kAccent, ui::colors::kWhite,
        ui::colors::kBall};
  }
}

void Celebration::OnFrame() {
  GameManager3* level = GameManager3::instance.Get();
  if (!level) return;
  if (engine::Label* number = levelNumber.Get())
    number->SetText(std::to_string(GameManager3::currentLevelIndex));
  if (engine::Label* score = levelScore.Get()) score->SetText(std::to_string(level->score));
  // A replay beats nothing of the player's: its end shows no record.
  bool record = level->score > bestBefore_ && !GetWorld().GetInput().PlayReplaced();
  for (const engine::ObjectRef& badge : {levelNewBest, gameOverNewBest})
    if (engine::GameObject* b = badge.Get(); b && b->ActiveSelf() != record) b->SetActive(record);
}

}  // namespace helix
