#pragma once
// A run: all it takes to play one attempt at a level again, frame for frame. The level, where the
// shared generator and the fixed-step clock stood when the play scene was built, whether its
// first frame ran or stood frozen, and the pointer as the play read it in every frame that ran
// (frames that stood frozen, behind the pause panel say, change nothing of the play and are left
// out). How it ended and its score let a replay check that it reached the same end.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/Input.h"

namespace helix {

/// How a run ended.
enum class RunEnd : std::uint8_t {
  kGameOver = 1,       ///< the ball touched an unsafe segment
  kLevelComplete = 2,  ///< the ball touched the last ring
};

struct Run {
  std::string version;  ///< the version of the game that played it
  std::int32_t level = 1;
  engine::Random::State random;  ///< the shared generator as the play scene's build found it
  double stepPhase = 0;          ///< the fixed-step clock's phase then (Time::StepPhase)
  bool startsRunning = true;     ///< the time scale was not 0 at the first frame
  RunEnd end = RunEnd::kGameOver;
  std::int32_t score = 0;
  /// One entry per frame that ran, the first frame always included.
  std::vector<engine::PlayPointer> frames;

  bool operator==(const Run&) const = default;
};

/// True when `a` is a better run of a level than `b`: a higher score, or the same score in fewer
/// frames.
inline bool BetterRun(const Run& a, const Run& b) {
  if (a.score != b.score) return a.score > b.score;
  return a.frames.size() < b.frames.size();
}

}  // namespace helix
