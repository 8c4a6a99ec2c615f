#pragma once
// The card that says why a run cannot be played (damaged, made by another version, not ending as
// recorded), in the player's language, over whatever screen the run was asked for on. Its button
// closes it, and leaves the replay that was refused.
#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace helix {

class RunRefusalCard : public engine::ComponentOf<RunRefusalCard> {
 public:
  /// The card.
  engine::ObjectRef panel;
  /// Its texts, one shown: damaged, another version's, not ending as recorded.
  std::array<engine::ObjectRef, 3> texts;

  void OnFrame() override;
  /// Closes the card (and leaves a replay that was refused).
  void RefusalOk();
};

}  // namespace helix
