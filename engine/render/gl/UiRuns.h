#pragma once
// The interface is drawn with one program for shapes and one for textures (text and icons), so
// that neither pays for the other's work on every pixel. Draw steps are grouped into runs of one
// program each; a step may move ahead of earlier steps of the other kind that it does not
// overlap, which draws the same picture with fewer runs.
#include <cstddef>
#include <vector>

namespace engine {

struct UiRun {
  int kind = 0;
  std::size_t begin = 0, count = 0;  ///< positions in UiRunPlan::order
};

struct UiRunPlan {
  std::vector<std::size_t> order;  ///< step indices in drawing order
  std::vector<UiRun> runs;
};

/// A step's kind and the area it may touch.
struct UiStep {
  int kind = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// Groups `steps` (in painting order) into runs that paint the same picture.
UiRunPlan PlanUiRuns(const std::vector<UiStep>& steps);

}  // namespace engine
