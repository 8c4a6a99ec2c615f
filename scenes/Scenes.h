#pragma once
// The game's scenes, registered by name and build index.
#include "game/SceneNames.h"

namespace engine {
class World;
}

namespace helix {

/// Registers "MainScene" (build index 0), "GameScene" (1), "StageScene" (2) and "TiltScene" (3).
void RegisterScenes(engine::World& world);

/// Starts the game's class-wide state afresh, as a newly started process has it: runs every reset
/// registered next to what it resets (engine/core/LaunchResets.h: the level controller's shared
/// flags and level, the single-instance references). The game host does so at every launch;
/// tests that make a world by hand call this first.
void ResetSharedState();

}  // namespace helix
