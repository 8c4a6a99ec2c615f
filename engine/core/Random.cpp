/*
 * Steps a 64-bit state and scrambles its old value into 32 bits; the integer and float ranges are
 * both built on those draws.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  Next();
  state_ += seed;
  Next();
}

std::uint64_t Random::ClockSeed() {
  return static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::uint32_t Random::Next() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::int32_t Random::Range(std::int32_t low, std::int32_t high) {
  if (high <= low) return low;
  // Widened first, since high - low can overflow 32 bits.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
  // Lemire's multiply-shift with rejection: unbiased and the same on every platform.
  std::uint64_t m = static_cast<std::uint64_t>(Next()) * span;
  auto leftover = static_cast<std::uint32_t>(m);
  if (leftover < span) {
    // This is 2^32 mod span: for span 6 it is 4, so leftovers 0 to 3 are redrawn.
    auto threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
    while (leftover < threshold) {
      m = static_cast<std::uint64_t>(Next()) * span;
      leftover = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::int32_t>(low + static_cast<std::int64_t>(m >> 32u));
}

namespace {
float RangeFloatUnit(std::uint32_t bits) {
  // 24 bits fit a float exactly, so the largest result, 16777215/16777216, stays below 1.
  return static_cast<float>(bits >> 8u) * (1.0f / 16777216.0f);
}
}  // namespace

float Random::RangeFloat(float low, float high) {
  return low + (high - low) * RangeFloatUnit(Next());
}

}  // namespace engine
