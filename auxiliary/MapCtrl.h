#pragma once
// The stage map: shows the saved stage counter and its map entry, and two buttons that advance
// the counter and leave for the play scene or the menu.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"

namespace helix {

class MapCtrl : public engine::ComponentOf<MapCtrl> {
 public:
  /// The most recently started map.
  static engine::Handle<MapCtrl> instance;

  std::vector<engine::ObjectRef> stageMap;
  std::int32_t playerStage = 0;
  engine::Handle<engine::Label> playerStageText;
  std::int32_t StageNumber = 0;
  engine::Handle<engine::Label> StageNumberText;
  std::int32_t nextStage = 0;

  void OnStart() override;

  /// Counter + 1, stored; then the play scene loads.
  void NextStageButton();
  /// Counter + 1; the menu's load is asked for, then the counter is stored (before the load
  /// takes effect at the end of the frame).
  void MenuButton();
};

/// The stage counter one step on; the highest counter stays where it is rather than overflow.
std::int32_t NextStageCounter(std::int32_t counter);

}  // namespace helix
