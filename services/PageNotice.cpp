/*
 * Drains the platform's failed pages each frame: any failure restarts the notice's time, otherwise
 * the notice advances one step.
 */
#include "services/PageNotice.h"

#include "engine/scene/World.h"

namespace helix {

void PageNotice::OnStart() { GetWorld().GetPlatform().TakeFailedPages(); }

void PageNotice::OnFrame() {
  engine::World& world = GetWorld();
  if (world.GetPlatform().TakeFailedPages().empty()) {
    notice_.Step(world);
  } else {
    notice_.Show(world, noticeText, noticeLanguage);
  }
}

}  // namespace helix
