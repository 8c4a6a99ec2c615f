/*
 * Polls the run system each frame and shows the text matching its refusal, so the card keeps no
 * state of its own.
 */
#include "runs/RunRefusalCard.h"

#include "engine/scene/World.h"
#include "game/Panels.h"
#include "runs/RunSystem.h"

namespace helix {

void RunRefusalCard::OnFrame() {
  RunRefusal refusal = RunSystem::Of(GetWorld()).Refusal();
  Show(panel, refusal != RunRefusal::kNone);
  Show(texts[0], refusal == RunRefusal::kDamaged);
  Show(texts[1], refusal == RunRefusal::kOtherVersion);
  Show(texts[2], refusal == RunRefusal::kMissesEnd);
}

void RunRefusalCard::RefusalOk() {
  RunSystem& runs = RunSystem::Of(GetWorld());
  runs.ClearRefusal();
  // Has no effect unless a replay is running.
  runs.LeaveReplay();
  OnFrame();
}

}  // namespace helix
