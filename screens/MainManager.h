#pragma once
// The main menu controller: the stored scores and the way into the play.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Label;
}

namespace helix {

class MainManager : public engine::ComponentOf<MainManager> {
 public:
  engine::Handle<engine::Label> ScoreText;
  engine::Handle<engine::Label> BestScoreText;

  void OnStart() override;
  /// Loads "GameScene".
  void GameStart();
};

}  // namespace helix
