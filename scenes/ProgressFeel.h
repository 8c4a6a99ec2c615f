#pragma once
// The progress bar and the next level's badge, dressed: the bar glides to what the rules set
// instead of jumping a ring at a time, and the next level's badge fills from the bottom with it,
// full when the level is done. Drawn only: the slider's value is the rules' all along.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Widgets.h"

namespace helix {

class ProgressFeel : public engine::ComponentOf<ProgressFeel> {
 public:
  engine::Handle<engine::Slider> bar;
  /// The fill inside the next level's badge.
  engine::ObjectRef badgeFill;
  /// How quickly the shown progress closes on the rules' (share of the gap a second).
  float rate = 9;

  void OnFrame() override;

 private:
  float shown_ = 0;
};

}  // namespace helix
