#include "engine/scene/Time.h"

#include <algorithm>

namespace engine {

int Time::BeginFrame(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  ++frames_;
  unscaledDelta_ = static_cast<float>(realSeconds);
  double scaled = realSeconds * static_cast<double>(scale_);
  delta_ = static_cast<float>(scaled);
  elapsed_ += scaled;
  accumulator_ += std::min(scaled, kMaxCatchUp);
  // A tiny tolerance so that three frames of 1/60 s and friends do not lose a step to rounding.
  constexpr double kEpsilon = 1e-9;
  int steps = 0;
  while (accumulator_ + kEpsilon >= kFixedStep) {
    accumulator_ -= kFixedStep;
    ++steps;
  }
  if (accumulator_ < 0) accumulator_ = 0;
  return steps;
}

void Time::SetStepPhase(double seconds) {
  // NaN fails both tests and becomes 0.
  accumulator_ = seconds > 0 ? std::min(seconds, kFixedStep) : 0.0;
}

}  // namespace engine
