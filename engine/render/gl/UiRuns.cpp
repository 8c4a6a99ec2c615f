#include "engine/render/gl/UiRuns.h"

#include <algorithm>

namespace engine {

namespace {

bool Overlap(const UiStep& a, const UiStep& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

struct Group {
  int kind;
  std::vector<std::size_t> steps;
  UiStep bounds;
};

}  // namespace

UiRunPlan PlanUiRuns(const std::vector<UiStep>& steps) {
  std::vector<Group> groups;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const UiStep& s = steps[i];
    // Only the last group of the same kind can take the step: it may join it when nothing in the
    // groups after that one (all painted before this step) lies under it.
    std::size_t last = groups.size();
    for (std::size_t g = groups.size(); g-- > 0;)
      if (groups[g].kind == s.kind) {
        last = g;
        break;
      }
    bool joins = last < groups.size();
    for (std::size_t g = last + 1; joins && g < groups.size(); ++g) {
      if (!Overlap(groups[g].bounds, s)) continue;
      for (std::size_t j : groups[g].steps)
        if (Overlap(steps[j], s)) {
          joins = false;
          break;
        }
    }
    if (!joins) {
      groups.push_back({s.kind, {}, s});
      last = groups.size() - 1;
    }
    Group& group = groups[last];
    group.steps.push_back(i);
    group.bounds = {s.kind, std::min(group.bounds.x0, s.x0), std::min(group.bounds.y0, s.y0),
                    std::max(group.bounds.x1, s.x1), std::max(group.bounds.y1, s.y1)};
  }
  UiRunPlan plan;
  for (const Group& g : groups) {
    plan.runs.push_back({g.kind, plan.order.size(), g.steps.size()});
    plan.order.insert(plan.order.end(), g.steps.begin(), g.steps.end());
  }
  return plan;
}

}  // namespace engine
