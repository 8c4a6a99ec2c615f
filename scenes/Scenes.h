#pragma once
// The game's scenes, registered by name and build index.
#include <string_view>

namespace engine {
class World;
}

namespace helix {

inline constexpr std::string_view kMainScene = "MainScene";
inline constexpr std::string_view kGameScene = "GameScene";

/// Registers "MainScene" (build index 0) and "GameScene" (build index 1).
void RegisterScenes(engine::World& world);

}  // namespace helix
