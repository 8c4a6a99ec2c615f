/*
 * Turns pointer input into button hovers and taps, and keeps widgets laid out in the current
 * reading direction. Each hit test rebuilds the draw order, which first mirrors any shown widget
 * still facing the other way, then walks it from the front. OnEvents settles the hover, then a new
 * press, then the release, carrying the held button between calls in a handle.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace engine {

void Button::OnCreate() { GetWorld().GetSystem<UiSystem>(); }

void UiSystem::Mirror(Widget& widget) {
  // Its own inverse: with a width of 1080, x = 100 and w = 200 give 780, and a second pass gives
  // 100 again. Callers therefore compare `mirrored` with the wanted direction first.
  widget.rect.x = kReferenceWidth - widget.rect.x - widget.rect.w;
  widget.mirrored = !widget.mirrored;
  if (auto* label = dynamic_cast<Label*>(&widget)) {
    if (label->align == TextAlign::kLeft) {
      label->align = TextAlign::kRight;
    } else if (label->align == TextAlign::kRight) {
      label->align = TextAlign::kLeft;
    }
  }
}

void UiSystem::SetRightToLeft(bool rightToLeft) {
  rightToLeft_ = rightToLeft;
  for (GameObject* o : world_.Objects()) {
    if (!o || o->IsRemoved()) continue;
    for (const auto& c : o->Components())
      if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->mirrored != rightToLeft_) Mirror(*w);
  }
}

std::vector<Widget*> UiSystem::DrawOrder() const {
  std::vector<Widget*> widgets;
  widgets_.Shown(world_, widgets);
  for (Widget* w : widgets)
    if (w->mirrored != rightToLeft_) Mirror(*w);
  // Must be stable, so equal layers keep the order they came in: layers 0, 5, 0 become first,
  // third, second, and HitTest tries the second first.
  std::stable_sort(widgets.begin(), widgets.end(),
                   [](const Widget* a, const Widget* b) { return a->layer < b->layer; });
  return widgets;
}

Widget* UiSystem::HitTest(float x, float y) const {
  std::vector<Widget*> widgets = DrawOrder();
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
    if ((*it)->blocksPointer && Placed(**it).Contains(x, y)) return *it;
  return nullptr;
}

void UiSystem::OnEvents(World& world) {
  const Input& input = world.GetInput();
  // The button a resting mouse would press shows it; nothing hovers while a press is held.
  Button* hovered = nullptr;
  if (input.PointerHovers() && !pressed_.Get()) {
    hovered = dynamic_cast<Button*>(HitTest(input.PointerX(), input.PointerY()));
    if (hovered && (!hovered->interactable || !hovered->Enabled())) hovered = nullptr;
  }
  if (Button* old = hovered_.Get(); old != hovered) {
    if (old) old->hovered_ = false;
    hovered_ = hovered ? Handle<Button>(hovered) : Handle<Button>();
  }
  if (hovered) hovered->hovered_ = true;
  if (input.InterfacePressBegan()) {
    if (Button* old = pressed_.Get()) old->pressed_ = false;
    pressed_.Reset();
    auto* button = dynamic_cast<Button*>(HitTest(input.PointerX(), input.PointerY()));
    // A button that can't be pressed still wins the hit test, so the press is dropped, not passed
    // to what lies beneath.
    if (button && button->interactable && button->Enabled()) {
      button->pressed_ = true;
      pressed_ = Handle<Button>(button);
      if (button->keepsPressFromPlay) world.GetInput().TakePressFromPlay();
    }
  }
  // A finger that slides off a held button lets it come back up (a release there taps nothing);
  // sliding back on presses it again.
  if (Button* held = pressed_.Get())
    held->pointerOn_ = HitTest(input.PointerX(), input.PointerY()) == held;
  // Runs after the press step, so a press and release arriving in one call still make a tap.
  if (input.InterfacePressEnded()) {
    Button* button = pressed_.Get();
    // Emptied before Click, so the bound operation already finds no button held.
    pressed_.Reset();
    if (!button) return;
    button->pressed_ = false;
    button->pointerOn_ = false;
    // The release must land on the same button, which must still be shown and interactable.
    bool inside = HitTest(input.PointerX(), input.PointerY()) == button;
    if (inside && button->interactable && button->Enabled())
      world.Guard(*button, "Click", [&] { button->Click(); });
  }
}

}  // namespace engine
