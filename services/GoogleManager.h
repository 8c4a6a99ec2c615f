#pragma once
// The games-services panel of the main menu: the status line, sign-in and sign-out, the
// service's achievements and leaderboard screens and the five achievement unlocks; and, on the
// first start of an installation, an automatic sign-in.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"

namespace helix {

class GoogleManager : public engine::ComponentOf<GoogleManager> {
 public:
  engine::Handle<engine::Label> LogText;
  engine::ObjectRef GoogleLogins;
  engine::ObjectRef GoogleLogouts;
  /// "oneCount" as read at start: 1 once the automatic sign-in has been started.
  std::int32_t oneCount = 0;

  void OnStart() override;

  /// Signs the player in; the panel follows the result when it arrives.
  void Login();
  /// Signs the player out; the panel shows it at once.
  void LogOut();
  void ShowAchievementUI();
  void UnlockAchievement_1();
  void UnlockAchievement_2();
  void UnlockAchievement_3();
  void UnlockAchievement_4();
  void UnlockAchievement_5();
  void ShowLeaderboardUI();
  void ShowLeaderboardUI_1();
  void ShowLeaderboardUI_2();
  void ShowLeaderboardUI_3();
  void ShowLeaderboardUI_4();

 private:
  void ShowSignedIn(bool signedIn);
  void Unlock(std::string_view achievementId);
};

}  // namespace helix
