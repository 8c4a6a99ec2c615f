#pragma once
// The game's settings: web pages, ad units, the share text and the games-services identifiers.
// Neutral placeholder values of our own until the studio's real accounts exist; change them here
// and nowhere else.
#include <string_view>

namespace helix::settings {

// ---- the main menu's web pages (only these fixed https addresses are ever opened) ----
inline constexpr std::string_view kPrivacyPolicyUrl = "https://helixdrop.example.com/privacy";
inline constexpr std::string_view kTermsOfServiceUrl = "https://helixdrop.example.com/terms";
inline constexpr std::string_view kSocialPageUrl = "https://social.example.com/helixdropgame";
inline constexpr std::string_view kStoreDeveloperPageUrl =
    "https://store.example.com/developer?id=Helix+Studio";

// ---- banners: the ad unit identifiers the ad network issued for each banner ----
inline constexpr std::string_view kTopAdUnitId = "helix-placeholder/top-banner-0001";
inline constexpr std::string_view kMiddleAdUnitId = "helix-placeholder/middle-banner-0002";

// ---- the game's page: a sent run opens it at "#run=" (the page plays the run back) ----
inline constexpr std::string_view kRunPageUrl = "https://helixdrop.example.com/play/index.html";

// ---- the share sheet: the store's page of the maker's apps ----
inline constexpr std::string_view kShareText =
    "https://store.example.com/developer?id=Helix+Studio&showAllReviews=true";

// ---- games services ----
inline constexpr std::string_view kGamesServicesAppId = "helix-placeholder-games-app";
/// The local player the local games-services client signs in.
inline constexpr std::string_view kLocalPlayerId = "local-player-1";
inline constexpr std::string_view kLocalPlayerName = "Player One";
inline constexpr std::string_view kAchievementStar10 = "ach_star10_placeholder";
inline constexpr std::string_view kAchievementStar100 = "ach_star100_placeholder";
inline constexpr std::string_view kAchievementStar500 = "ach_star500_placeholder";
inline constexpr std::string_view kAchievementStar1000 = "ach_star1000_placeholder";
inline constexpr std::string_view kAchievementStar1500 = "ach_star1500_placeholder";
inline constexpr std::string_view kLeaderboardTurnMode = "lb_turn_mode_placeholder";
inline constexpr std::string_view kLeaderboardRealtimeMode = "lb_realtime_mode_placeholder";
inline constexpr std::string_view kLeaderboardArcade = "lb_arcade_placeholder";
inline constexpr std::string_view kLeaderboardMultiplayer = "lb_multiplayer_placeholder";

}  // namespace helix::settings
