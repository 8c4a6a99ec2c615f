#include "scenes/ProgressFeel.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Motion.h"
#include "engine/ui/MotionSystem.h"

namespace helix {

void ProgressFeel::OnFrame() {
  engine::Slider* slider = bar.Get();
  if (!slider) return;
  engine::World& world = GetWorld();
  float target = slider->Fraction();
  const auto* motion = world.FindSystem<engine::MotionSystem>();
  // On unscaled time: it still arrives while the world is frozen on a game over.
  float dt = world.GetTime().UnscaledDeltaTime();
  if ((motion && motion->Reduced()) || target < shown_) {
    shown_ = target;  // a new attempt starts empty at once
  } else {
    shown_ += (target - shown_) * (1 - std::exp(-rate * dt));
    if (target - shown_ < 0.002f) shown_ = target;
  }
  engine::Motion& look = engine::MotionOf(slider->Object());
  look.showsFraction = shown_ != target;
  look.shownFraction = shown_;
  if (engine::GameObject* fill = badgeFill.Get()) engine::MotionOf(*fill).reveal = shown_;
}

}  // namespace helix
