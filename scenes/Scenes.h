#pragma once
// The game's scenes, registered by name and build index.
#include "game/SceneNames.h"

namespace engine {
class World;
}

namespace helix {

/// Registers "MainScene" (build index 0), "GameScene" (1), "StageScene" (2) and "TiltScene" (3).
void RegisterScenes(engine::World& world);

/// Starts the game's class-wide state afresh, as a newly started process has it: the level
/// controller's shared flags and level, and the single-instance references. A launch of the game
/// within a process that ran it before (the runner's relaunch, tests) calls it first.
void ResetSharedState();

}  // namespace helix
