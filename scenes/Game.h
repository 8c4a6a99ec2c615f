#pragma once
// Helix Drop as the host runs it.
#include "engine/app/GameHost.h"

namespace helix {

/// The game for the host: its scenes, "MainScene" as its start, and its class-wide state's reset.
engine::GameDefinition Game();

}  // namespace helix
