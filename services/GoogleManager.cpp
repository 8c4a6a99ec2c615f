/*
 * Connects the games-services panel to the client for sign-in, sign-out, achievements and
 * leaderboards. The client is fetched through GamesClient at each use instead of being stored.
 * Sign-in answers through a callback; that callback and LogOut both end in ShowSignedIn, which
 * shows one of the login and logout objects and hides the other.
 */
#include "services/GoogleManager.h"

#include <string>

#include "engine/scene/World.h"
#include "game/Panels.h"
#include "game/PrefKeys.h"
#include "services/GPGSIds.h"
#include "services/GamesClient.h"

namespace helix {

void GoogleManager::OnStart() {
  engine::GamesServicesClient& client = GamesClient(GetWorld());
  client.DebugLogEnabled(true);
  client.Activate();
  engine::PrefStore& store = GetWorld().Prefs();
  oneCount = store.GetInt(prefs::kOneCount, 0);
  // The stored marker decides: the automatic sign-in runs on the first start of an installation,
  // not on every visit to the menu.
  if (oneCount == 0) {
    Login();
    // The marker is written without waiting for the answer, so a failed sign-in is not retried
    // automatically; Login has to be called again. The oneCount field keeps the 0 it read.
    store.SetInt(prefs::kOneCount, 1);
    store.Save();
  }
}

void GoogleManager::ShowSignedIn(bool signedIn) {
  Show(GoogleLogins, !signedIn);
  Show(GoogleLogouts, signedIn);
}

void GoogleManager::Login() {
  // The callback holds a handle because a captured this could dangle by the time the answer comes.
  engine::Handle<GoogleManager> self(*this);
  GamesClient(GetWorld()).Authenticate([self](bool success) {
    GoogleManager* manager = self.Get();
    if (!manager) return;  // the menu was left before the answer came
    engine::Label* text = manager->LogText.Get();
    if (success) {
      engine::GamesServicesClient& client = GamesClient(manager->GetWorld());
      // Id "p1" and name "Player" appear on two lines, split by the newline in the separator.
      if (text) text->SetText(client.LocalUserId() + " \n " + client.LocalUserName());
    } else if (text) {
      text->SetText("Google login False");
    }
    // Outside the label checks, so the buttons follow the outcome even without a text object.
    manager->ShowSignedIn(success);
  });
}

void GoogleManager::LogOut() {
  GamesClient(GetWorld()).SignOut();
  if (engine::Label* text = LogText.Get()) text->SetText("Google Logout");
  // SignOut is given no callback, so the panel switches at once.
  ShowSignedIn(false);
}

void GoogleManager::ShowAchievementUI() { GamesClient(GetWorld()).ShowAchievementsUI(); }

// Reports 100 percent in one step, which completes the achievement without intermediate progress.
void GoogleManager::Unlock(std::string_view achievementId) {
  // The outcome changes nothing on screen either way.
  GamesClient(GetWorld()).ReportProgress(achievementId, 100.0, [](bool) {});
}

// The numbers 1 to 5 follow the star steps 10, 100, 500, 1000 and 1500; whether a step was reached
// is not checked here.
void GoogleManager::UnlockAchievement_1() { Unlock(GPGSIds::achievement_star10); }
void GoogleManager::UnlockAchievement_2() { Unlock(GPGSIds::achievement_star100); }
void GoogleManager::UnlockAchievement_3() { Unlock(GPGSIds::achievement_star500); }
void GoogleManager::UnlockAchievement_4() { Unlock(GPGSIds::achievement_star1000); }
void GoogleManager::UnlockAchievement_5() { Unlock(GPGSIds::achievement_star1500); }

void GoogleManager::ShowLeaderboardUI() { GamesClient(GetWorld()).ShowLeaderboardUI(); }
void GoogleManager::ShowLeaderboardUI_1() {
  GamesClient(GetWorld()).ShowLeaderboardUI(GPGSIds::leaderboard_turn_mode_ranking);
}
void GoogleManager::ShowLeaderboardUI_2() {
  GamesClient(GetWorld()).ShowLeaderboardUI(GPGSIds::leaderboard_realtime_mode_ranking);
}
// This is the board the local client fills from the saved best score.
void GoogleManager::ShowLeaderboardUI_3() {
  GamesClient(GetWorld()).ShowLeaderboardUI(GPGSIds::leaderboard_arcade_rangking);
}
void GoogleManager::ShowLeaderboardUI_4() {
  GamesClient(GetWorld()).ShowLeaderboardUI(GPGSIds::leaderboard_multiplayer_ranking);
}

}  // namespace helix
