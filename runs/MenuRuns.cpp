#include "runs/MenuRuns.h"

#include "engine/scene/World.h"
#include "game/Panels.h"
#include "runs/RunLibrary.h"
#include "runs/RunSystem.h"

namespace helix {

void MenuRuns::OnStart() {
  // The runs kept change only in the play: a look when the menu comes up is enough.
  Show(watchBest, RunLibrary(GetWorld().Prefs()).BestOfAll().has_value());
}

void MenuRuns::WatchBestRun() {
  engine::World& world = GetWorld();
  if (std::optional<Run> best = RunLibrary(world.Prefs(), &world.GetLog()).BestOfAll())
    RunSystem::Of(world).Watch(std::move(*best), ReplayOrigin::kMenu);
}

}  // namespace helix
