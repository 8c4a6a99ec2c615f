#pragma once
// The --stats report: one JSON line of what a run cost.
#include <string>

namespace engine {
class GameWindow;
}

namespace helix::app {

/// Frames, frame-time median and 99th percentile (ms), draw calls, the last frame's instances
/// and widgets, when the first frame was presented (milliseconds since the program started), the
/// start-up's timeline up to it, the program's own peak resident memory (KiB) and the GL
/// renderer's name.
std::string StatsLine(engine::GameWindow& window);

}  // namespace helix::app
