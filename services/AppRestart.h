#pragma once
// The Android self-restart: the app's launch screen is scheduled one second ahead through the
// alarm service, the activity finishes and the process ends.
namespace engine {
class World;
}

namespace helix {

/// Runs the restart sequence through the world's Android bridge. A failing call releases the
/// handle held since the first step and throws, so that the caller's callback reports it.
void RestartAppThroughAlarm(engine::World& world);

}  // namespace helix
