#include "screens/MainManager.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "screens/PrefKeys.h"

namespace helix {

void MainManager::OnStart() {
  engine::World& world = GetWorld();
  if (auto* t = ScoreText.Get()) t->SetText(std::to_string(world.Prefs().GetInt(prefs::kScore)));
  if (auto* t = BestScoreText.Get()) t->SetText(std::to_string(world.Prefs().GetInt(prefs::kBestScore)));
  world.Prefs().Save();
}

void MainManager::GameStart() { GetWorld().LoadScene("GameScene"); }

}  // namespace helix
