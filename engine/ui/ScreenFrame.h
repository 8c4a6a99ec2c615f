#pragma once
// Where the interface stands on a screen of any shape.
//
// The scenes lay their widgets out in the 1080×1920 reference layout. The frame they are shown
// in is the screen's own shape, from the widest portrait shape the game takes (3:4) to the
// tallest (9:21), and at least as large as the layout inside the margins the screen keeps for
// itself (a notch, rounded corners, the gesture bar): a taller phone gets more height, a wider
// one more width, and the layout is never stretched. Each widget keeps its size and stands where
// its anchor puts it: at the top or the bottom of that safe area or in its middle, centred
// across it; a widget that fills the layout (a background, a panel's shade) fills the frame.
#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"

namespace engine {

/// Margins on the four sides.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Insets&) const = default;
};

/// The widest and the tallest portrait shapes (width over height) the frame takes; a screen
/// beyond them gets bars on the other sides.
inline constexpr float kWidestFrameAspect = 3.0f / 4.0f;
inline constexpr float kTallestFrameAspect = 9.0f / 21.0f;

/// The frame in reference pixels: its size (1080 × 1920, or more one way) and its safe area's
/// margins.
struct ScreenFrame {
  float width = kReferenceWidth, height = kReferenceHeight;
  Insets safe;
  bool operator==(const ScreenFrame&) const = default;

  /// The safe area.
  Rect Safe() const;
  /// Where `rect`, given in the reference layout, stands in this frame under `anchor`
  /// (kAuto counts as kMiddle).
  Rect Place(const Rect& rect, Anchor anchor) const;
};

/// How a screen of `width` × `height` pixels, `safe` of them kept by the screen on each side,
/// shows the game: the frame's place in its pixels (from the top left; the rest is bars), pixels
/// per reference pixel, and the frame itself. A landscape screen (a desktop monitor) shows the
/// layout's own shape between bars.
struct ScreenFit {
  int x = 0, y = 0, width = 1, height = 1;
  float scale = 1;
  ScreenFrame frame;
};
ScreenFit FitScreen(int width, int height, const Insets& safe = {});

/// The anchor `widget` stands by: its own when set; else kFill when its rectangle covers the
/// whole layout; else that of the nearest widget up its object's ancestors that has one set
/// (other than kFill, which passes nothing on); else kMiddle.
Anchor AnchorOf(const Widget& widget);
/// Where `widget` stands in `frame`.
inline Rect PlacedIn(const Widget& widget, const ScreenFrame& frame) {
  return frame.Place(widget.rect, AnchorOf(widget));
}

}  // namespace engine
