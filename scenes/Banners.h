#pragma once
// The two banner components as both scenes place them.
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"

namespace helix {

/// Where the banners stand in the 1080×1920 frame, for laying panels out around them: the top
/// banner across the top, the middle banner (300 × 250 units) at the top centre.
inline constexpr engine::Rect kTopBannerArea{0, 0, 1080, 170};
inline constexpr engine::Rect kMiddleBannerArea{140, 0, 800, 667};

/// Places the objects "AdmobTop" and "AdsMiddle" with their components. The first scene's pair is
/// kept for the whole run; a later scene's pair removes itself at creation.
void PlaceAdBanners(engine::World& world);

}  // namespace helix
