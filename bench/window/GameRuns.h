#pragma once
// The bench's runs of whole programs: the game (with --stats) or the floor program, each in its
// own process, and the figures read from the JSON line it prints.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "automation/Json.h"

namespace bench {

using Clock = std::chrono::steady_clock;

/// Runs `argv` (argv[0] a path) to its end; its last JSON line parsed (nullopt when it failed),
/// and in `started` when it was spawned.
std::optional<sim::Json> RunProgram(std::vector<std::string> argv, Clock::time_point& started);
/// Runs the helix executable `exe` windowed, quiet, in English, with --stats and `args`.
std::optional<sim::Json> RunGame(const std::string& exe, std::vector<std::string> args,
                                 Clock::time_point& started);
/// The program that plays scripts for the game `exe`: helix-dev beside it, or `exe` itself for
/// a build older than helix-dev (whose helix played scripts).
std::string ScriptingProgram(const std::string& exe);
/// Milliseconds from `started` (just before the program was spawned) to its first frame on
/// screen: from the program's own clock reading when it gives one, else (older builds) from its
/// static initialisers, without the loader's share.
double ColdStartMs(const sim::Json& stats, Clock::time_point started);
/// The program's own peak resident memory in KiB. Older builds report getrusage's maxrss, which
/// counts what the bench held when it started them: `honest` says which it is.
double PeakKb(const sim::Json& stats, bool& honest);
/// The number at `key`, 0 when there is none.
double Number(const sim::Json& stats, const char* key);
/// The median of `values` (0 when empty).
double Median(std::vector<double> values);

}  // namespace bench
