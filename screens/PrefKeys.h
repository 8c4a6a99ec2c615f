#pragma once
// Every preference key the game stores, in one place. All values are 32-bit signed integers.
#include <string_view>

namespace helix::prefs {

/// The level to play, counted from 1 (default 1).
inline constexpr std::string_view kCurrentLevelIndex = "CurrentLevelIndex";
/// The final score of the most recent game (default 0).
inline constexpr std::string_view kScore = "score";
/// The best final score so far (default 0).
inline constexpr std::string_view kBestScore = "bestscore";
/// The sound setting: 0 on, 1 off (default: the reading screen's own scene value).
inline constexpr std::string_view kSoundCheck = "SoundCheck";
/// Display language: 0 follows the system, 1 to 30 a picked language (default 0).
inline constexpr std::string_view kLanguageStats = "LanguageStats";
/// 1 once a language choice has been confirmed (default 0).
inline constexpr std::string_view kLanguageCheck = "LanguageCheck";
/// The stage counter of the stage map (default 0).
inline constexpr std::string_view kPlayerStage = "playerStage";
/// 1 once the automatic games-services sign-in has been started (default 0).
inline constexpr std::string_view kOneCount = "oneCount";
/// Written 0 when the player confirms leaving the game; never read.
inline constexpr std::string_view kAdmobTopOneCount = "AdmobTop.Instance.oneCount";

}  // namespace helix::prefs
