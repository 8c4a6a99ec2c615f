// One headless frame of the play scene (every component and physics) at levels 1, 50 and 500,
// with the ball bouncing on the top ring.
#include <benchmark/benchmark.h>

#include "engine/scene/World.h"
#include "gameplay/GameManager3.h"
#include "scenes/Scenes.h"

namespace {

void BM_GameSceneFrame(benchmark::State& state) {
  engine::World world;
  world.GetResources().SetFolder(HELIX_RESOURCES_DIR);
  world.Prefs().SetInt("CurrentLevelIndex", static_cast<std::int32_t>(state.range(0)));
  helix::RegisterScenes(world);
  world.LoadSceneNow("GameScene");
  for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60);  // settle into the bounce
  for (auto _ : state) world.Frame(1.0 / 60);
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
  state.counters["gameOver"] = helix::GameManager3::gameOver ? 1 : 0;
}
BENCHMARK(BM_GameSceneFrame)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
