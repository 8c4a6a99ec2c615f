#pragma once
// The games service's identifiers of the game's achievements and leaderboards. The values live in
// game/Settings.h with the game's other account settings.
#include <string_view>

#include "game/Settings.h"

namespace helix {

class GPGSIds {
 public:
  GPGSIds() = delete;

  static constexpr std::string_view achievement_star10 = settings::kAchievementStar10;
  static constexpr std::string_view achievement_star100 = settings::kAchievementStar100;
  static constexpr std::string_view achievement_star500 = settings::kAchievementStar500;
  static constexpr std::string_view achievement_star1000 = settings::kAchievementStar1000;
  static constexpr std::string_view achievement_star1500 = settings::kAchievementStar1500;
  static constexpr std::string_view leaderboard_turn_mode_ranking = settings::kLeaderboardTurnMode;
  static constexpr std::string_view leaderboard_realtime_mode_ranking =
      settings::kLeaderboardRealtimeMode;
  static constexpr std::string_view leaderboard_arcade_rangking = settings::kLeaderboardArcade;
  static constexpr std::string_view leaderboard_multiplayer_ranking =
      settings::kLeaderboardMultiplayer;
};

}  // namespace helix
