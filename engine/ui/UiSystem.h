#pragma once
// Pointer hit testing for the widgets: a tap is a press and a release inside the same button.
// The pointer press also reaches the game's raw input unchanged.
#include <vector>

#include "engine/scene/ComponentIndex.h"
#include "engine/scene/System.h"
#include "engine/ui/ScreenFrame.h"
#include "engine/ui/Widgets.h"

namespace engine {

class World;

class UiSystem : public System {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::kInterface;
  explicit UiSystem(World& world) : world_(world) {}

  void OnEvents(World& world) override;

  /// The frame the widgets stand in from now on: the screen's shape and safe area (the drivers
  /// set it from the window each frame; 1080×1920 without margins until then).
  void SetFrame(const ScreenFrame& frame) { frame_ = frame; }
  const ScreenFrame& Frame() const { return frame_; }
  /// Where `widget` stands in the frame, in the frame's reference pixels.
  Rect Placed(const Widget& widget) const { return PlacedIn(widget, frame_); }

  /// The front-most shown widget that catches the pointer at (x, y) of the frame, or nullptr.
  /// Valid for the current call.
  Widget* HitTest(float x, float y) const;
  /// Every shown widget in draw order (back to front); valid for the current call. Widgets made
  /// since the direction was set are laid out in it here, before they are drawn or hit.
  std::vector<Widget*> DrawOrder() const;
  /// The button a press landed on and that is still held, or nullptr; valid for the current call.
  Button* PressedButton() const { return pressed_.Get(); }
  /// The pressed button while the pointer is still on it (it looks pressed), or nullptr.
  Button* HeldDownButton() const {
    Button* b = pressed_.Get();
    return b && b->HeldDown() ? b : nullptr;
  }

  /// Lays the interface out right to left (a mirror of the left-to-right layout) or back, every
  /// widget there is now and every one made later; the display language's reading direction.
  void SetRightToLeft(bool rightToLeft);
  bool RightToLeft() const { return rightToLeft_; }
  /// Lays `widget` out the other way round: its rectangle reflected about the frame's vertical
  /// centre line, left- and right-aligned text swapped, and `mirrored` toggled. The one place
  /// where mirroring is decided.
  static void Mirror(Widget& widget);

 private:
  World& world_;
  Handle<Button> pressed_;
  Handle<Button> hovered_;
  ScreenFrame frame_;
  bool rightToLeft_ = false;
  mutable ComponentIndex<Widget> widgets_;
};

}  // namespace engine
