#include "screens/GameManager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "gameplay/GameManager3.h"
#include "screens/PrefKeys.h"

namespace helix {

engine::Handle<GameManager> GameManager::instace;

std::string FormatF0(float value) {
  double rounded = std::round(static_cast<double>(value));
  if (rounded == 0) rounded = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", rounded);
  return buf;
}

void GameManager::OnCreate() { instace = *this; }

void GameManager::OnStart() {
  if (engine::GameObject* panel = gameoverPannel.Get()) panel->SetActive(false);
  engine::World& world = GetWorld();
  world.GetTime().SetScale(1);
  ScreenOptimization();
  world.Prefs().Save();
}

void GameManager::EndGame() {
  engine::World& world = GetWorld();
  if (engine::GameObject* panel = gameoverPannel.Get()) panel->SetActive(true);
  world.GetTime().SetScale(0);
  GameManager3* level = GameManager3::instance.Get();
  GameOverSocre = static_cast<float>(level ? level->score : 0);
  if (auto* t = GameOverScoreText.Get()) t->SetText(FormatF0(GameOverSocre));
  world.Prefs().SetInt(prefs::kScore, static_cast<std::int32_t>(GameOverSocre));
  GameOverBestScore = static_cast<float>(world.Prefs().GetInt(prefs::kBestScore, 0));
  if (GameOverSocre > GameOverBestScore) {
    GameOverBestScore = GameOverSocre;
    bestscore = static_cast<std::int32_t>(GameOverBestScore);
    world.Prefs().SetInt(prefs::kBestScore, bestscore);
  }
  if (auto* t = GameOverBestScoreText.Get()) t->SetText(FormatF0(GameOverBestScore));
}

void GameManager::ScreenOptimization() {
  engine::Platform& platform = GetWorld().GetPlatform();
  platform.SetNeverSleep(true);
  platform.SetResolution(1080, 1920, true);
}

void GameManager::GameReStart() { GetWorld().LoadScene("GameScene"); }

void GameManager::MainScnen() { GetWorld().LoadScene("MainScene"); }

}  // namespace helix
