#pragma once
// Interface motion: where a widget and what stands on it are drawn, apart from where they are
// laid out — an offset, a scale about a point, a fade and a reveal — so that panels can pop and
// slide, buttons spring and numbers count. Motion is only drawn: hit testing, the rules and the
// runner's dumps see the laid-out widgets and their own texts, so a panel counts as shown (and
// takes taps) the moment its object is shown, whatever its motion draws.
//
// A Motion component on an object moves the object's widgets and everything under it; the
// motion system (MotionSystem.h) writes it from tweens on unscaled time, so it runs while the
// play is frozen.
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/ui/Widgets.h"

namespace engine {

/// One object's draw-only change: scaled by `scale` about (pivotX, pivotY), moved by (dx, dy),
/// its opacity multiplied by `alpha`.
struct Pose {
  float scale = 1;
  float dx = 0, dy = 0;
  float alpha = 1;
};

/// Where a widget is drawn: p' = s·p + (tx, ty) in reference pixels, opacity × alpha, and, when
/// `clipped`, nothing outside `clip` (drawn coordinates).
struct Placement {
  float s = 1, tx = 0, ty = 0, alpha = 1;
  bool clipped = false;
  Rect clip;

  /// True when the widget is drawn exactly where it is laid out.
  bool Moves() const { return s != 1 || tx != 0 || ty != 0; }
  bool IsIdentity() const { return !Moves() && alpha == 1 && !clipped; }
  /// `r` as drawn.
  Rect Apply(const Rect& r) const { return {r.x * s + tx, r.y * s + ty, r.w * s, r.h * s}; }
};

class Motion : public ComponentOf<Motion> {
 public:
  /// What is drawn now.
  Pose pose;
  /// The point the pose scales about, in reference pixels.
  float pivotX = kReferenceWidth * 0.5f, pivotY = kReferenceHeight * 0.5f;
  /// The object's own widgets (a panel's shade over the whole frame) only fade; what stands on
  /// them takes the whole pose.
  bool childrenMoveOnly = false;
  /// Draws only the lower `reveal` share (0 to 1) of the object's own rectangle, and of what
  /// stands on it, where it stands: a badge filling from the bottom. 1 draws it all.
  float reveal = 1;
  /// A label on this object is drawn with `shownText` instead of its own text while `showsText`.
  bool showsText = false;
  std::string shownText;
  /// A slider on this object is drawn filled to `shownFraction` (0 to 1) while `showsFraction`.
  bool showsFraction = false;
  float shownFraction = 0;

  /// Makes sure the world runs the motion system once a motion exists.
  void OnCreate() override;
  /// Back to the laid-out look: no pose, whole, own texts.
  void Rest();
};

/// The object's Motion, added when it has none; valid as long as the object.
Motion& MotionOf(GameObject& object);

/// Where `widget` is drawn this frame: the poses of its object and of every object above it.
Placement PlacementOf(const Widget& widget);
/// The text `label` is drawn with this frame (its own unless a motion counts it).
const std::string& ShownText(const Label& label);
/// The share of `slider` drawn filled this frame (its own unless a motion eases it).
float ShownFraction(const Slider& slider);

}  // namespace engine
