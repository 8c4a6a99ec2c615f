#pragma once
// What both screens do when they come up: the screen never sleeps; 1080×1920, full screen.
#include "engine/scene/World.h"

namespace helix {

/// The screen set-up of both screens.
inline void ApplyScreenSetUp(engine::World& world) {
  engine::Platform& platform = world.GetPlatform();
  platform.SetNeverSleep(true);
  platform.SetResolution(1080, 1920, true);
}

/// Sets the master volume (0 silent, 1 full).
void SetMasterVolume(engine::World& world, float volume);

/// True when the back key was released in this frame where the player has one (Android, the
/// page's back button and gesture); it means nothing elsewhere.
bool AndroidBackReleased(engine::World& world);

}  // namespace helix
