/*
 * Times cold starts in rounds: the floor program runs first, then the games in order, and a game's
 * time is divided by the floor's time from the same round. RunProgram and RunGame hand back the
 * JSON a program printed and the moment it was spawned. The figures pile up in vectors, and the
 * results are printed once the last round is over. Phases are kept for the first game and for the
 * floor, and matched by name when printed.
 */
#include "ColdStart.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "GameRuns.h"

namespace bench {

namespace {

struct Starts {
  std::vector<double> ms, overFloor;
  bool fromSpawn = true;  // false: an older build timed only from its static initialisers
};

// Needs at least one value, since the best and worst are read through iterators. A game without a
// successful run is skipped before this, and the floor has one value per round.
void PrintLine(const std::string& label, const std::vector<double>& ms) {
  std::printf("  %-28s median %6.1f ms   best %6.1f ms   worst %6.1f ms", label.c_str(), Median(ms),
              *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
}

}  // namespace

bool PrintColdStarts(const std::vector<std::pair<std::string, std::string>>& games,
                     const std::string& floorProgram, int rounds) {
  Starts floor;
  std::vector<Starts> starts(games.size());
  // The first game's phases that no other phase holds, in the order first met, and the floor's.
  std::vector<std::string> order;
  std::map<std::string, std::vector<double>> phases, floorPhases;
  // What the loader took: from the spawn to the program's static initialisers.
  auto loader = [](const sim::Json& run, Clock::time_point spawned, std::vector<double>& into) {
    // Both readings must come from the same clock. A program start 12,000,000 ns after the spawn
    // gives 12 ms; a run without the key adds nothing.
    if (const sim::Json* at = run.Get("programStartNs")) {
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(spawned.time_since_epoch());
      into.push_back((at->AsNumber() - static_cast<double>(ns.count())) / 1e6);
    }
  };
  for (int round = 0; round < rounds; ++round) {
    Clock::time_point started;
    auto floorRun = RunProgram({floorProgram, "--size", "1080x1920"}, started);
    if (!floorRun) {
      std::fprintf(stderr, "helix_window_bench: the floor program failed: %s\n", floorProgram.c_str());
      return false;
    }
    // Worked out before the games run, because their runs overwrite `started`.
    const double floorMs = ColdStartMs(*floorRun, started);
    floor.ms.push_back(floorMs);
    loader(*floorRun, started, floorPhases["loader"]);
    if (const sim::Json* timeline = floorRun->Get("startup"))
      for (const sim::Json& span : timeline->Items())
        if (span.Get("phase")) floorPhases[span.Get("phase")->AsString()].push_back(Number(span, "ms"));
    for (std::size_t g = 0; g < games.size(); ++g) {
      auto first = RunGame(games[g].second, {"--size", "1080x1920", "--frames", "1", "--no-vsync"}, started);
      // A failed run drops this round for this game alone, so its median may rest on fewer rounds.
      if (!first) continue;
      const double ms = ColdStartMs(*first, started);
      starts[g].ms.push_back(ms);
      starts[g].fromSpawn = starts[g].fromSpawn && first->Get("programStartNs") != nullptr;
      starts[g].overFloor.push_back(ms / floorMs);
      if (g != 0) continue;
      // Has to come before the loader call, whose phases["loader"] creates the key tested here.
      if (first->Get("programStartNs") && !phases.count("loader")) order.push_back("loader");
      loader(*first, started, phases["loader"]);
      if (const sim::Json* timeline = first->Get("startup")) {
        std::map<std::string, double> sums;  // a phase met twice (two frames before the first shown)
        for (const sim::Json& span : timeline->Items()) {
          if (Number(span, "depth") > 0) continue;
          const std::string name = span.Get("phase") ? span.Get("phase")->AsString() : "";
          // The name must be new to earlier rounds and to this one, so a repeated phase is listed
          // once.
          if (!phases.count(name) && !sums.count(name)) order.push_back(name);
          sums[name] += Number(span, "ms");
        }
        for (const auto& [name, sum] : sums) phases[name].push_back(sum);
      }
    }
  }
  std::printf("cold start, from spawning the program to its first frame on screen (%d rounds in turns):\n",
              rounds);
  PrintLine("floor (window, clear, swap)", floor.ms);
  std::printf("\n");
  for (std::size_t g = 0; g < games.size(); ++g) {
    if (starts[g].ms.empty()) continue;
    PrintLine(games[g].first, starts[g].ms);
    std::printf("   %5.2fx the floor (median of the rounds' own ratios)%s\n", Median(starts[g].overFloor),
                starts[g].fromSpawn ? "" : "; an older build: from its static initialisers, the loader left out");
  }
  if (!order.empty()) {
    std::printf("  %s's start-up, median ms per phase (the rest is between phases), the floor's"
                " beside it:\n",
                games.front().first.c_str());
    for (const std::string& name : order) {
      std::printf("    %-30s %6.1f", name.c_str(), Median(phases[name]));
      // A phase the floor did not report shows the game's figure alone.
      if (auto it = floorPhases.find(name); it != floorPhases.end() && !it->second.empty())
        std::printf("   floor %6.1f", Median(it->second));
      std::printf("\n");
    }
  }
  std::printf("\n");
  return true;
}

}  // namespace bench
