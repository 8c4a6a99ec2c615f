#pragma once
// Easing curves and a tween between two values: the arithmetic of interface motion, free of any
// widget. Time is in seconds; a tween is asked where it stands at a given age.
#include <algorithm>
#include <cmath>

namespace engine {

/// How a tween covers its way: 0 at the start, 1 at the end (some overshoot in between).
enum class Ease { kLinear, kOutCubic, kInCubic, kInOutCubic, kOutBack, kOutElastic };

/// The eased share of the way at `t` (0 to 1, clamped).
inline float Eased(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::kLinear:
      return t;
    case Ease::kOutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::kInCubic:
      return t * t * t;
    case Ease::kInOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::kOutBack: {
      // Overshoots by about a tenth, then settles.
      constexpr float kBack = 1.70158f;
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::kOutElastic: {
      if (t <= 0 || t >= 1) return t;
      constexpr float kPeriod = 2.0943951f;  // 2π / 3
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kPeriod) + 1;
    }
  }
  return t;
}

/// A value going from `from` to `to` over `duration` seconds after `delay` seconds.
struct Tween {
  float from = 0, to = 1;
  float delay = 0, duration = 0.3f;
  Ease ease = Ease::kOutCubic;

  /// The value at `age` seconds from the tween's start: `from` before the delay has passed, `to`
  /// once the duration has.
  float At(float age) const {
    if (duration <= 0) return age >= delay ? to : from;
    return from + (to - from) * Eased(ease, (age - delay) / duration);
  }
  /// True once the value has arrived.
  bool Done(float age) const { return age >= delay + duration; }
};

}  // namespace engine
