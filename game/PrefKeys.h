#pragma once
// Every preference key the game stores, in one place, with who writes and who reads it. All values
// are 32-bit signed integers.
//
// Saves: the game screen and the main menu at every start, both screens' sound buttons,
// confirming a language (before it writes "LanguageCheck"), the confirmed exit, and the
// games-services set-up after it writes "oneCount". Other writes become durable at the next of
// those, and the application layer saves once more whenever the game goes to the background and
// at every orderly end (window closed, quit, SIGTERM, the end of a runner script), so nothing
// written in memory is lost by closing the game where no save follows (the game-over panel).
#include <string_view>

namespace helix::prefs {

/// The level to play, counted from 1 (default 1). Written by the level controller when a
/// completed level is left (level + 1, held at the top of the range); read by it at creation.
inline constexpr std::string_view kCurrentLevelIndex = "CurrentLevelIndex";
/// The final score of the most recent game (default 0). Written by the game-over scoring; read
/// by the main menu at start.
inline constexpr std::string_view kScore = "score";
/// The best final score so far (default 0). Written by the game-over scoring only when beaten;
/// read by it and by the main menu at start.
inline constexpr std::string_view kBestScore = "bestscore";
/// The sound setting: 0 on, 1 off (default: the reading screen's own scene value). Written by
/// both screens' sound buttons; read by both screens at start.
inline constexpr std::string_view kSoundCheck = "SoundCheck";
/// Display language: 0 follows the system, 1 to 30 a picked language (default 0). Written by each
/// language button as it is picked; read by both localisation components at start.
inline constexpr std::string_view kLanguageStats = "LanguageStats";
/// 1 once a language choice has been confirmed (default 0). Written by the confirmation (after
/// its save, so it lasts only when a later save follows); never read.
inline constexpr std::string_view kLanguageCheck = "LanguageCheck";
/// The stage counter of the stage map (default 0). Written by the stage map's next-stage and menu
/// buttons (counter + 1); read by the stage map and the stage select at start.
inline constexpr std::string_view kPlayerStage = "playerStage";
/// 1 once the automatic games-services sign-in has been started (default 0). Written and read by
/// the games-services set-up at start.
inline constexpr std::string_view kOneCount = "oneCount";
/// Written 0 when the player confirms leaving the game; never read.
inline constexpr std::string_view kAdmobTopOneCount = "AdmobTop.Instance.oneCount";

// Beside the rules' nine: the game's own settings.

/// The ghost of a level's best run: 1 hidden, 0 shown (default 0). Written and saved by the pause
/// panel's ghost switch; read by the run system in every frame it has a ghost to show.
inline constexpr std::string_view kGhostOff = "GhostOff";

}  // namespace helix::prefs
