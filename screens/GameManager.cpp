#include "screens/GameManager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/LaunchResets.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "game/Panels.h"
#include "game/PrefKeys.h"
#include "gameplay/GameManager3.h"
#include "screens/HelpPages.h"
#include "screens/ScreenSetUp.h"
#include "screens/SoundToggle.h"
#include "services/BannerSwap.h"

namespace helix {

engine::Handle<GameManager> GameManager::instace;

// Every launch of the game starts with this as a new process has it.
namespace {
[[maybe_unused]] const bool kResetsAtLaunch =
    engine::RegisterLaunchReset("GameManager::instace", [] { GameManager::instace.Reset(); });
}  // namespace

std::string FormatF0(float value) {
  double rounded = std::round(static_cast<double>(value));
  if (rounded == 0) rounded = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", rounded);
  return buf;
}

void GameManager::OnCreate() { instace = *this; }

void GameManager::OnStart() {
  engine::World& world = GetWorld();
  Show(gameoverPannel, false);
  world.GetTime().SetScale(1);
  // Play starts with the top banner up and the middle banner away, however the last scene was
  // left: a restart from the pause panel, or the next level reached with the pause panel shown,
  // would otherwise bring the middle banner's swap into the new play scene, over the tower.
  PanelCloseBannerSwap();
  ScreenOptimization();
  SoundCheck = world.Prefs().GetInt(prefs::kSoundCheck, SoundCheck);
  if (SoundCheck == 0 || SoundCheck == 1) {
    world.GetLog().Info("Sound : " + std::to_string(SoundCheck));
    Show(SoundManager, SoundCheck == 0);
    ShowSoundCheck(world, SoundCheck, SoundOnObj, SoundOffObj);
  }
  // A recorded run played back is watched, not played: nothing of it is saved.
  if (!world.GetInput().PlayReplaced()) world.Prefs().Save();
}

void GameManager::OnFrame() { StageBackBtn(); }

void GameManager::OnApplicationPause(bool paused) {
  engine::World& world = GetWorld();
  if (paused) {
    isPaused = true;
    world.GetTime().SetScale(0);
    SetMasterVolume(world, 0);
    return;
  }
  if (!isPaused) return;
  // Coming back brings the sound back as the player left it: a player who turned it off does not
  // get the effects at full volume because another app was opened in between.
  SetMasterVolume(world, SoundCheck == 1 ? 0.0f : 1.0f);
  isPaused = false;
  StopPannel();
}

void GameManager::EndGame() {
  engine::World& world = GetWorld();
  Show(gameoverPannel, true);
  world.GetTime().SetScale(0);
  GameManager3* level = GameManager3::instance.Get();
  GameOverSocre = static_cast<float>(level ? level->score : 0);
  if (auto* t = GameOverScoreText.Get()) t->SetText(FormatF0(GameOverSocre));
  // A replay's end shows its score beside the best, and changes neither.
  bool replay = world.GetInput().PlayReplaced();
  if (!replay) world.Prefs().SetInt(prefs::kScore, static_cast<std::int32_t>(GameOverSocre));
  GameOverBestScore = static_cast<float>(world.Prefs().GetInt(prefs::kBestScore, 0));
  if (!replay && GameOverSocre > GameOverBestScore) {
    GameOverBestScore = GameOverSocre;
    bestscore = static_cast<std::int32_t>(GameOverBestScore);
    world.Prefs().SetInt(prefs::kBestScore, bestscore);
  }
  if (auto* t = GameOverBestScoreText.Get()) t->SetText(FormatF0(GameOverBestScore));
}

void GameManager::StopPannel() {
  Show(StopObj, true);
  GetWorld().GetTime().SetScale(0);
  PanelOpenBannerSwap();
}

void GameManager::SopPannelExit() {
  Show(StopObj, false);
  GetWorld().GetTime().SetScale(1);
  PanelCloseBannerSwap();
}

void GameManager::MainRestartBtn() { Show(MainRestartObj, true); }
void GameManager::MainRestartBtnExit() { Show(MainRestartObj, false); }
void GameManager::MainMenuBtn() { Show(MainMenuObj, true); }
void GameManager::MainMenuBtnExit() { Show(MainMenuObj, false); }

void GameManager::GameReStart() { GetWorld().LoadScene("GameScene"); }

void GameManager::ReStartButton() {
  engine::World& world = GetWorld();
  world.LoadScene(world.SceneBuildIndex());
}

void GameManager::MainScnen() { GetWorld().LoadScene("MainScene"); }

void GameManager::SoundOnButton() {
  SoundCheck = ChooseSound(GetWorld(), true, SoundOnObj, SoundOffObj, basicSound);
  Show(SoundManager, false);
}

void GameManager::SoundOffButton() {
  SoundCheck = ChooseSound(GetWorld(), false, SoundOnObj, SoundOffObj, basicSound);
  Show(SoundManager, true);
}

// Help shows over the pause panel; while it is read the top banner stands instead of the middle
// one, and closing help by its button brings the middle banner back.
void GameManager::HelpButton() {
  Show(HelpObj, true);
  PanelCloseBannerSwap();
}

void GameManager::HelpButtonExit() {
  Show(HelpObj, false);
  PanelOpenBannerSwap();
}

void GameManager::RightHelpBtn() { TurnHelpPage(HelpImg1, HelpImg2, HelpImg3, true); }
void GameManager::LeftHelpBtn() { TurnHelpPage(HelpImg1, HelpImg2, HelpImg3, false); }

void GameManager::ScreenOptimization() { ApplyScreenSetUp(GetWorld()); }

void GameManager::EnemyRandomAdd() {}

void GameManager::StageBackBtn() {
  engine::World& world = GetWorld();
  if (!AndroidBackReleased(world)) return;
  if (Shown(MainRestartObj)) {
    Show(MainRestartObj, false);
  } else if (Shown(MainMenuObj)) {
    Show(MainMenuObj, false);
  } else if (Shown(HelpObj)) {
    // The back key leaves help with the top banner up, unlike the help panel's own button.
    Show(HelpObj, false);
    PanelCloseBannerSwap();
  } else if (!Shown(StopObj)) {
    StopPannel();
  } else {
    SopPannelExit();
  }
}

}  // namespace helix
