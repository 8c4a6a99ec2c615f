#pragma once
// The two procedures by which the screens exchange the top banner and the middle banner. Both act
// on the kept instances: without the top banner they do nothing; without the middle banner the
// top banner still hides or shows.
namespace helix {

/// When the top banner is up: the middle banner loads and shows, the top banner hides (state 1).
void PanelOpenBannerSwap();
/// When the game has hidden the top banner: the middle banner hides, the top banner shows (0).
void PanelCloseBannerSwap();

}  // namespace helix
