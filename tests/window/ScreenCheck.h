#pragma once
// What a screenshot of a world must show, worked out from the world itself: the colours of the
// opaque panels where nothing covers them, ink inside the labels, the camera's sky and something
// in front of it when the scene has a 3D view, and the placeholder card of each banner ad on
// screen (which covers whatever lies under it). Each check that does not hold adds a
// line to the returned list.
#include <string>
#include <vector>

#include "PngDecode.h"
#include "engine/scene/World.h"

namespace testing_support {

struct ScreenFindings {
  std::vector<std::string> problems;
  int panelPoints = 0;  ///< panel points whose colour was checked
  int labelsInked = 0;  ///< labels whose ink was found
  int bannerPoints = 0;  ///< banner points whose colour was checked
  bool sceneChecked = false;
};

/// Compares `picture` (the whole 1080×1920 frame at any size) with what `world` holds.
ScreenFindings CheckScreen(engine::World& world, const Picture& picture);

/// True when the picture is more than one flat colour: at least `colours` distinct colours
/// (quantised) covering a fair share of it.
bool HasContent(const Picture& picture, int colours);

}  // namespace testing_support
