// One headless frame of the play scene (every component and physics) over a sweep of levels up to
// the 5,000-ring cap, with the ball bouncing on the top ring. The ratios to level 1 are printed at
// the end of the run (bench/Ratios.cpp).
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
BENCHMARK(BM_GameSceneFrame)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
