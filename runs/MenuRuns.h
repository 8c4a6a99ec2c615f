#pragma once
// The menu's part in runs: its best score plays the best run kept (the button is there only when
// there is one).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace helix {

class MenuRuns : public engine::ComponentOf<MenuRuns> {
 public:
  engine::ObjectRef watchBest;  ///< the best score's button

  void OnStart() override;

  /// Plays the best run of all the levels kept.
  void WatchBestRun();
};

}  // namespace helix
