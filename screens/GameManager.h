#pragma once
// The game screen controller. Here: its registration and the game-over scoring that the level
// controller calls, with the game-over panel's two ways out.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Label;
}

namespace helix {

class GameManager : public engine::ComponentOf<GameManager> {
 public:
  /// The live instance; set at creation.
  static engine::Handle<GameManager> instace;

  engine::ObjectRef gameoverPannel;
  std::int32_t bestscore = 0;
  float GameOverSocre = 0;
  engine::Handle<engine::Label> GameOverScoreText;
  float GameOverBestScore = 0;
  engine::Handle<engine::Label> GameOverBestScoreText;

  void OnCreate() override;
  void OnStart() override;

  /// Shows the game-over panel with the attempt's score and the best score, freezes the world and
  /// records "score" and, when beaten, "bestscore". Safe to call every frame.
  void EndGame();
  /// Screen set-up: the screen never sleeps; 1080×1920, full screen.
  void ScreenOptimization();
  /// Loads "GameScene" by name.
  void GameReStart();
  /// Loads "MainScene" by name.
  void MainScnen();
};

/// A float as fixed-point text with no decimals ("F0"): rounded to the nearest whole number,
/// halves away from zero.
std::string FormatF0(float value);

}  // namespace helix
