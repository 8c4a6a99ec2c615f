#pragma once
// The game's scenes, registered by name and build index.
#include <string_view>

namespace engine {
class World;
}

namespace helix {

inline constexpr std::string_view kMainScene = "MainScene";
inline constexpr std::string_view kGameScene = "GameScene";
/// The stage map and stage select.
inline constexpr std::string_view kStageScene = "StageScene";
/// The tilt-steered cube and its goal.
inline constexpr std::string_view kTiltScene = "TiltScene";

/// Registers "MainScene" (build index 0), "GameScene" (1), "StageScene" (2) and "TiltScene" (3).
void RegisterScenes(engine::World& world);

}  // namespace helix
