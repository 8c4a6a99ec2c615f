/*
 * Keeps recent frame times in a ring for percentiles, while the draw-call mean and maximum cover
 * every frame since the last clear.
 */
#include "engine/app/sdl/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameStats::Add(double milliseconds, int drawCalls) {
  if (times_.size() < kKept) {
    times_.push_back(milliseconds);
  } else {
    // Not yet incremented, count_ points at the oldest time: frame 65,537 overwrites slot 0.
    times_[count_ % kKept] = milliseconds;
  }
  ++count_;
  drawCallSum_ += drawCalls;
  maxDrawCalls_ = std::max(maxDrawCalls_, drawCalls);
}

double FrameStats::Percentile(double p) const {
  if (times_.empty()) return 0;
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: the smallest time that at least p percent of the frames do not exceed.
  double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
  // Rank counts from 1, so p = 0 is raised to 1 before the unsigned subtraction, which would
  // otherwise wrap.
  auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::MeanDrawCalls() const {
  return count_ == 0 ? 0 : static_cast<double>(drawCallSum_) / static_cast<double>(count_);
}

void FrameStats::Clear() {
  times_.clear();
  // Must restart along with times_, since it picks the slot to overwrite.
  count_ = 0;
  drawCallSum_ = 0;
  maxDrawCalls_ = 0;
}

}  // namespace engine
