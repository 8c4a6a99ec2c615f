#pragma once
// Driving the game's real scenes in a test's own world, as a player would get to a screen: a
// fresh world with the game's scenes and resources, taps on the buttons bound to operations, and
// frames until what came onto the screen has come to rest.
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/World.h"

namespace testing_support {

/// Replaces `world` with a fresh one (the game's class-wide state started afresh, banners offline
/// so that none covers what is looked at) and loads `scene` in it. False when it cannot.
bool StartScene(std::unique_ptr<engine::World>& world, std::string_view scene);
/// What a tap on the first shown button bound to `operation` does; false when there is none.
bool Press(engine::World& world, std::string_view operation);
/// Frames of 1/60 s.
void RunFrames(engine::World& world, int frames);

}  // namespace testing_support
