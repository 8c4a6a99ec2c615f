#include "gameplay/GameManager3.h"

#include <cstdint>
#include <string>

#include "engine/core/LaunchResets.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "game/PrefKeys.h"
#include "gameplay/HelixManager.h"
#include "screens/GameManager.h"

namespace helix {

engine::Handle<GameManager3> GameManager3::instance;
bool GameManager3::gameOver = false;
bool GameManager3::levelCompleted = false;
std::int32_t GameManager3::currentLevelIndex = 0;

void GameManager3::ResetShared() {
  instance.Reset();
  gameOver = false;
  levelCompleted = false;
  currentLevelIndex = 0;
}

// Every launch of the game starts with this as a new process has it.
namespace {
[[maybe_unused]] const bool kResetsAtLaunch =
    engine::RegisterLaunchReset("GameManager3", [] { GameManager3::ResetShared(); });
}  // namespace

std::int32_t ProgressPercent(std::int32_t passed, std::int32_t total) {
  if (total == 0) return 0;
  // Wider arithmetic for the product, then the 32-bit result the bar shows; C++ division
  // truncates toward zero as the bar's whole-percent steps expect.
  auto p = static_cast<std::int64_t>(passed) * 100 / total;
  return static_cast<std::int32_t>(p);
}

std::int32_t NextLevelIndex(std::int32_t level) {
  return level == INT32_MAX ? INT32_MAX : level + 1;
}

void GameManager3::OnCreate() {
  instance = *this;
  currentLevelIndex = GetWorld().Prefs().GetInt(prefs::kCurrentLevelIndex, 1);
}

void GameManager3::OnStart() {
  score = 0;
  GetWorld().GetTime().SetScale(1);
  numberOfPassedRings = 0;
  levelCompleted = false;
  gameOver = false;
}

void GameManager3::OnFrame() {
  engine::World& world = GetWorld();
  if (auto* t = currentLevelText.Get()) t->SetText(std::to_string(currentLevelIndex));
  // The label names the level that a completed level really leads to.
  if (auto* t = nextLevelText.Get()) t->SetText(std::to_string(NextLevelIndex(currentLevelIndex)));
  const HelixManager* tower = world.FindFirst<HelixManager>();
  std::int32_t rings = tower ? tower->numberOfRings : 0;
  if (auto* s = gameProgressSlider.Get())
    s->SetValue(static_cast<float>(ProgressPercent(numberOfPassedRings, rings)));
  if (auto* t = scoreText.Get()) t->SetText(std::to_string(score));

  if (gameOver) {
    world.GetTime().SetScale(0);
    if (GameManager* screen = GameManager::instace.Get()) screen->EndGame();
  }
  if (levelCompleted) {
    if (engine::GameObject* panel = levelCompletedPanel.Get()) panel->SetActive(true);
    if (world.GetInput().PressBegan()) {
      score = 0;
      world.Prefs().SetInt(prefs::kCurrentLevelIndex, NextLevelIndex(currentLevelIndex));
      world.LoadScene("GameScene");
    }
  }
}

}  // namespace helix
