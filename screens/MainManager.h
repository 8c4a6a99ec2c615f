#pragma once
// The main menu controller: the stored scores, the sound toggle, the way into the play, the
// three-page help, the games-services panel, the maker's web pages and the exit confirmation,
// from its button and from the Android back key.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class AudioSource;
class Label;
}  // namespace engine

namespace helix {

class MainManager : public engine::ComponentOf<MainManager> {
 public:
  engine::Handle<engine::Label> bestScoreText;
  engine::Handle<engine::Label> ScoreText;
  /// 0 sound on, 1 sound off; the scene value is the default when "SoundCheck" is not stored.
  std::int32_t SoundCheck = 0;
  engine::ObjectRef EscapeExitPannel;
  engine::ObjectRef InpomationPannel;  // nothing reads it
  engine::ObjectRef SoundOnObj;
  engine::ObjectRef SoundOffObj;
  engine::Handle<engine::AudioSource> basicSound;
  engine::ObjectRef helpObj;
  engine::ObjectRef HelpImg1;
  engine::ObjectRef HelpImg2;
  engine::ObjectRef HelpImg3;
  engine::ObjectRef GoogleObj;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  /// Loads "GameScene" by name.
  void GameStart();
  /// Screen set-up: the screen never sleeps; 1080×1920, full screen.
  void ScreenOptimization();
  /// Sound off: the setting is stored and saved, the music muted, the master volume 0.
  void SoundOnButton();
  /// Sound on: the setting is stored and saved, the music unmuted and started, the volume 1.
  void SoundOffButton();
  /// Shows / hides the help panel.
  void MainHelpButton();
  void MainHelpButtonExit();
  /// Next / previous help page.
  void RightHelpBtn();
  void LeftHelpBtn();
  /// The maker's privacy policy, terms of service, social page and store page, in the browser.
  void Privacybutton();
  void Servicebutton();
  void FacebookWebSite();
  void MoreGames();
  /// Shows the exit confirmation; the middle banner takes the top one's place.
  void ExitButton();
  /// Confirms leaving: the top banner's counter and its stored copy go to 0, the store is saved
  /// and the application quits.
  void EscapebuttonYes();
  /// Hides the exit confirmation; the top banner comes back.
  void EscapebuttonNo();
  /// Shows / hides the games-services panel.
  void GooglePannelOpen();
  void GooglePannelExit();
};

}  // namespace helix
