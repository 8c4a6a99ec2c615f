#pragma once
// The overdraw of the real game: the bench's tour script (play, the pause panel, the
// level-complete panel, the game-over panel) run in this process in a 1080×1920 window, with the
// fragments of sampled frames counted per part (see engine/render/gl/Overdraw.h), apart for each
// screen.
#include <string>

namespace bench {

/// Plays `script` from the menu and prints the mean overdraw of every `every`-th frame from the
/// press of PLAY on, part by part (sky, column, rings, ball and effects, interface...), for the
/// play and each panel it showed; false when the game or its window could not start.
bool PrintPlayOverdraw(const std::string& script, const std::string& resources, int every);

}  // namespace bench
