#pragma once
// A run told in a few words for a person: the levels played and how each attempt ended, the
// score and the best score. What `scripts/play` prints headless instead of the dumps.
#include <cstdint>
#include <set>
#include <string>

#include "engine/scene/World.h"

namespace sim {

class PlaySummary {
 public:
  /// Notes what the frame just run showed; call after every frame.
  void Observe(engine::World& world);
  /// Three lines: the frames run, the levels played (completed, lost), the score and the best.
  std::string Text(engine::World& world) const;

 private:
  std::set<std::int32_t> levels_;
  int completed_ = 0;
  int lost_ = 0;
  bool wasCompleted_ = false;
  bool wasOver_ = false;
};

}  // namespace sim
