#pragma once
// The shared random generator (PCG32): the same seed gives the same numbers on every machine,
// so headless runs and tests repeat exactly.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

  /// Restarts the sequence from `seed`.
  void Seed(std::uint64_t seed);
  /// A seed taken from the clock, for the real game.
  static std::uint64_t ClockSeed();

  /// An integer in [low, high); `low` when high <= low.
  std::int32_t Range(std::int32_t low, std::int32_t high);
  /// A real in [low, high).
  float RangeFloat(float low, float high);
  /// The next raw 32-bit value.
  std::uint32_t Next();

  /// Where the sequence stands: restoring it repeats every number drawn after it was taken.
  struct State {
    std::uint64_t state = 0;
    std::uint64_t inc = 1;
    bool operator==(const State&) const = default;
  };
  State GetState() const { return {state_, inc_}; }
  /// Puts the sequence back where GetState() found it. `inc` is made odd, as the generator needs.
  void SetState(State s) {
    state_ = s.state;
    inc_ = s.inc | 1u;
  }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace engine
