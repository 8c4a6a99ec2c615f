#pragma once
// The cold start: from spawning a program to its first frame on screen, for the game's builds
// and for the floor program (the game's own window, cleared once and swapped), in turns.
#include <string>
#include <utility>
#include <vector>

namespace bench {

/// Starts the floor program and each of `games` (label, helix executable) in turn, `rounds`
/// times, each showing one 1080×1920 frame; prints the medians, each game's median ratio to
/// the floor of the same round, and the first game's start-up phases (medians). False when the
/// floor program could not run.
bool PrintColdStarts(const std::vector<std::pair<std::string, std::string>>& games,
                     const std::string& floorProgram, int rounds);

}  // namespace bench
