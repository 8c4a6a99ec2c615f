#pragma once
// How the end of an attempt is celebrated; it carries no rules. The level-complete card shows
// the level's number and the attempt's score, and both cards a "new best" badge when the score
// beats the best stored before the attempt began; paper in the level's colours bursts over a
// completed level. It only reads what the rules hold, writes labels and badges of its own, and
// stores nothing.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/MotionSystem.h"
#include "engine/ui/Widgets.h"

namespace helix {

class Celebration : public engine::ComponentOf<Celebration> {
 public:
  /// The level-complete card's level number and score.
  engine::Handle<engine::Label> levelNumber;
  engine::Handle<engine::Label> levelScore;
  /// The "new best" badges of the level-complete and game-over cards.
  engine::ObjectRef levelNewBest;
  engine::ObjectRef gameOverNewBest;
  /// The burst over a completed level, coloured from the level's palette at start.
  engine::Handle<engine::Confetti> confetti;

  /// The best stored before this attempt, and the confetti's colours.
  void OnStart() override;
  /// The level's number, the score and the badges, as the attempt stands.
  void OnFrame() override;

  /// The best score stored when the attempt began.
  int BestBefore() const { return bestBefore_; }

 private:
  int bestBefore_ = 0;
};

}  // namespace helix
