#pragma once
// The game screen controller: everything on the play screen around the play itself. The screen
// set-up, the sound toggle, the pause panel, the restart and menu confirmations, the three-page
// help, the Android back key, leaving for the background and coming back, and the game-over
// scoring the level controller calls.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class AudioSource;
class Label;
}  // namespace engine

namespace helix {

class GameManager : public engine::ComponentOf<GameManager> {
 public:
  /// The live instance; set at creation.
  static engine::Handle<GameManager> instace;

  engine::ObjectRef gameoverPannel;
  std::int32_t score = 0;  // nothing reads or writes it
  engine::ObjectRef StopObj;
  engine::ObjectRef Player;  // nothing reads it
  engine::ObjectRef SoundOnObj;
  engine::ObjectRef SoundOffObj;
  /// 0 sound on, 1 sound off; the scene value is the default when "SoundCheck" is not stored.
  std::int32_t SoundCheck = 0;
  engine::ObjectRef HelpObj;
  engine::ObjectRef HelpImg1;
  engine::ObjectRef HelpImg2;
  engine::ObjectRef HelpImg3;
  engine::ObjectRef MainMenuObj;
  engine::ObjectRef MainRestartObj;
  engine::ObjectRef SoundManager;
  bool isPaused = false;
  engine::Handle<engine::AudioSource> basicSound;

  std::int32_t bestscore = 0;
  float GameOverSocre = 0;
  engine::Handle<engine::Label> GameOverScoreText;
  float GameOverBestScore = 0;
  engine::Handle<engine::Label> GameOverBestScoreText;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnApplicationPause(bool paused) override;

  /// Shows the game-over panel with the attempt's score and the best score, freezes the world and
  /// records "score" and, when beaten, "bestscore". Safe to call every frame.
  void EndGame();

  /// Shows the pause panel and freezes the world; the middle banner takes the top one's place.
  void StopPannel();
  /// Hides the pause panel and lets the world run; the top banner comes back.
  void SopPannelExit();
  /// Shows / hides the restart confirmation.
  void MainRestartBtn();
  void MainRestartBtnExit();
  /// Shows / hides the menu confirmation.
  void MainMenuBtn();
  void MainMenuBtnExit();
  /// Loads "GameScene" by name.
  void GameReStart();
  /// Reloads the current scene by its build index.
  void ReStartButton();
  /// Loads "MainScene" by name (the time scale carries over).
  void MainScnen();
  /// Sound off: the setting is stored and saved, the music muted, the master volume 0.
  void SoundOnButton();
  /// Sound on: the setting is stored and saved, the music unmuted and started, the volume 1.
  void SoundOffButton();
  /// Shows the help panel; the top banner comes back (the opposite of the pause panel).
  void HelpButton();
  /// Hides the help panel; the middle banner takes the top one's place again.
  void HelpButtonExit();
  /// Next / previous help page.
  void RightHelpBtn();
  void LeftHelpBtn();
  /// Screen set-up: the screen never sleeps; 1080×1920, full screen.
  void ScreenOptimization();
  /// Does nothing.
  void EnemyRandomAdd();
  /// The Android back key, called every frame: closes the first shown panel among restart
  /// confirmation, menu confirmation and help, else opens or closes the pause panel.
  void StageBackBtn();
};

/// A float as fixed-point text with no decimals ("F0"): rounded to the nearest whole number,
/// halves away from zero.
std::string FormatF0(float value);

}  // namespace helix
