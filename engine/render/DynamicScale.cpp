#include "engine/render/DynamicScale.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

void DynamicScale::Reset() {
  scale_ = 1;
  recent_.clear();
  calm_ = 0;
  calmNeeded_ = kCalmLooks;
  justRose_ = false;
}

void DynamicScale::AddFrame(double milliseconds) {
  // A stall far beyond any frame (the page hidden, a debugger) says nothing of the pixels.
  if (!(milliseconds > 0) || milliseconds > 1000) return;
  recent_.push_back(milliseconds);
  if (recent_.size() < kWindow) return;
  std::vector<double> sorted = recent_;
  recent_.clear();
  auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  double median = *middle;
  bool rose = std::exchange(justRose_, false);
  // A display's pace leaves a frame on time a little over its budget now and then.
  if (median > budgetMs_ * 1.25) {
    calm_ = 0;
    if (rose) {
      // The step up was one too many: back to the scale that was on time, and a longer wait
      // before the next try.
      calmNeeded_ = std::min(calmNeeded_ * 2, kMostCalmLooks);
      scale_ = std::max(kLowest, scale_ - kStep);
      return;
    }
    double steps = std::floor(static_cast<double>(scale_) * std::sqrt(budgetMs_ / median) /
                                  static_cast<double>(kStep) + 1e-6);
    auto next = static_cast<float>(steps) * kStep;
    scale_ = std::max(kLowest, std::min(next, scale_ - kStep));
    return;
  }
  if (scale_ < 1 && ++calm_ >= calmNeeded_) {
    calm_ = 0;
    scale_ = std::min(1.0f, scale_ + kStep);
    justRose_ = true;
  }
}

}  // namespace engine
