#pragma once
// The game's scene names, for every folder that loads a scene by name (the screens, the stage
// map, the host's start) without knowing how the scenes are built.
#include <string_view>

namespace helix {

/// The main menu.
inline constexpr std::string_view kMainScene = "MainScene";
/// The play.
inline constexpr std::string_view kGameScene = "GameScene";
/// The stage map and stage select.
inline constexpr std::string_view kStageScene = "StageScene";
/// The tilt-steered cube and its goal.
inline constexpr std::string_view kTiltScene = "TiltScene";

}  // namespace helix
