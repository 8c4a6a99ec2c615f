#pragma once
// Helix Drop as the host runs it.
#include "engine/app/GameHost.h"

namespace helix {

/// The game for the host: its scenes and "MainScene" as its start. (Its class-wide state resets
/// itself at every launch: engine/core/LaunchResets.h.)
engine::GameDefinition Game();

}  // namespace helix
