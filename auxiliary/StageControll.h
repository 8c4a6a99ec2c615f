#pragma once
// The stage select: shows the saved stage counter and offers two ways into the play scene.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Widgets.h"

namespace helix {

class StageControll : public engine::ComponentOf<StageControll> {
 public:
  std::vector<engine::ObjectRef> stageButton;
  std::vector<engine::ObjectRef> lockKey;
  std::vector<std::int32_t> stageNumber;
  engine::Handle<engine::Label> playerStageText;
  std::vector<engine::Handle<engine::Label>> stageText;
  std::int32_t playerStage = 0;
  engine::ObjectRef StagePannel;
  std::vector<engine::ObjectRef> StarImagePannel;

  void OnStart() override;

  /// Loads the play scene.
  void GameStartButton();
  /// Loads the play scene (as GameStartButton does).
  void Stage1();
};

}  // namespace helix
