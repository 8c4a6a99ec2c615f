/*
 * Runs the main menu: start-up fills the score labels and applies the stored sound setting, then
 * buttons and the Android back key open and close panels. Whether a panel is open is read from the
 * scene objects themselves, so buttons and back key need no separate state. The exit panel is tied
 * to the banners: ExitButton and EscapebuttonNo change the panel and the banners together.
 */
#include "screens/MainManager.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "game/Panels.h"
#include "game/PrefKeys.h"
#include "game/Settings.h"
#include "screens/HelpPages.h"
#include "screens/ScreenSetUp.h"
#include "screens/SoundToggle.h"
#include "services/AdmobTop.h"
#include "services/AdsMiddle.h"
#include "services/BannerSwap.h"

namespace helix {

void MainManager::OnCreate() { ScreenOptimization(); }

void MainManager::OnStart() {
  engine::World& world = GetWorld();
  // Only the middle banner: a top banner put away on the game screen stays away until the next
  // panel-close swap brings it back.
  if (AdsMiddle* middle = AdsMiddle::Instance.Get()) middle->MiddleHideBanner();
  std::int32_t best = world.Prefs().GetInt(prefs::kBestScore, 0);
  std::int32_t last = world.Prefs().GetInt(prefs::kScore, 0);
  if (auto* t = bestScoreText.Get()) t->SetText(std::to_string(best));
  if (auto* t = ScoreText.Get()) t->SetText(std::to_string(last));
  // The field's current value is passed as the default, so the scene's value survives when nothing
  // is stored.
  SoundCheck = world.Prefs().GetInt(prefs::kSoundCheck, SoundCheck);
  ShowSoundCheck(world, SoundCheck, SoundOnObj, SoundOffObj);
  world.Prefs().Save();
}

// One release closes one panel, help before games services before exit. With help and the exit
// panel both shown, the first release hides help and the second the exit panel.
void MainManager::OnFrame() {
  if (!AndroidBackReleased(GetWorld())) return;
  if (Shown(helpObj)) {
    Show(helpObj, false);
  } else if (Shown(GoogleObj)) {
    Show(GoogleObj, false);
  } else if (!Shown(EscapeExitPannel)) {
    ExitButton();
  } else {
    // Back on the open confirmation counts as no; quitting takes EscapebuttonYes.
    EscapebuttonNo();
  }
}

void MainManager::GameStart() { GetWorld().LoadScene("GameScene"); }

void MainManager::ScreenOptimization() { ApplyScreenSetUp(GetWorld()); }

void MainManager::SoundOnButton() {
  // This button is visible while sound plays, so pressing it asks for silence and the field
  // becomes 1.
  SoundCheck = ChooseSound(GetWorld(), true, SoundOnObj, SoundOffObj, basicSound);
}

void MainManager::SoundOffButton() {
  SoundCheck = ChooseSound(GetWorld(), false, SoundOnObj, SoundOffObj, basicSound);
}

void MainManager::MainHelpButton() { Show(helpObj, true); }
void MainManager::MainHelpButtonExit() { Show(helpObj, false); }
void MainManager::RightHelpBtn() { TurnHelpPage(HelpImg1, HelpImg2, HelpImg3, true); }
void MainManager::LeftHelpBtn() { TurnHelpPage(HelpImg1, HelpImg2, HelpImg3, false); }

void MainManager::Privacybutton() {
  GetWorld().GetLog().Info("개인정보취급방침");
  GetWorld().GetPlatform().OpenURL(settings::kPrivacyPolicyUrl);
}

void MainManager::Servicebutton() {
  GetWorld().GetLog().Info("약관");
  GetWorld().GetPlatform().OpenURL(settings::kTermsOfServiceUrl);
}

void MainManager::FacebookWebSite() { GetWorld().GetPlatform().OpenURL(settings::kSocialPageUrl); }

void MainManager::MoreGames() { GetWorld().GetPlatform().OpenURL(settings::kStoreDeveloperPageUrl); }

void MainManager::ExitButton() {
  Show(EscapeExitPannel, true);
  PanelOpenBannerSwap();
}

void MainManager::EscapebuttonYes() {
  engine::World& world = GetWorld();
  if (AdmobTop* top = AdmobTop::Instance.Get()) top->oneCount = 0;
  world.Prefs().SetInt(prefs::kAdmobTopOneCount, 0);
  // Saved before Quit, since the process may end before a later write.
  world.Prefs().Save();
  world.GetPlatform().Quit();
}

void MainManager::EscapebuttonNo() {
  Show(EscapeExitPannel, false);
  PanelCloseBannerSwap();
}

void MainManager::GooglePannelOpen() { Show(GoogleObj, true); }
void MainManager::GooglePannelExit() { Show(GoogleObj, false); }

}  // namespace helix
