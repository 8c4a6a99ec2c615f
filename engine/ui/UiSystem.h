#pragma once
// Pointer hit testing for the widgets: a tap is a press and a release inside the same button.
// The pointer press also reaches the game's raw input unchanged.
#include <vector>

#include "engine/scene/ComponentIndex.h"
#include "engine/scene/System.h"
#include "engine/ui/Widgets.h"

namespace engine {

class World;

class UiSystem : public System {
 public:
  explicit UiSystem(World& world) : world_(world) {}

  void OnEvents(World& world) override;

  /// The front-most shown widget that catches the pointer at (x, y), or nullptr. Valid for the
  /// current call.
  Widget* HitTest(float x, float y) const;
  /// Every shown widget in draw order (back to front); valid for the current call.
  std::vector<Widget*> DrawOrder() const;
  /// The button a press landed on and that is still held, or nullptr; valid for the current call.
  Button* PressedButton() const { return pressed_.Get(); }

 private:
  World& world_;
  Handle<Button> pressed_;
  mutable ComponentIndex<Widget> widgets_;
};

}  // namespace engine
