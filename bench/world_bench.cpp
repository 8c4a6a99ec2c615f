// Frame cost of the world itself: an empty world, and worlds of 10,000 objects.
#include <benchmark/benchmark.h>

#include "engine/scene/World.h"

namespace {

class Spinner : public engine::ComponentOf<Spinner> {
 public:
  void OnFrame() override { Object().Rotate({0, 1, 0}, GetWorld().GetTime().DeltaTime() * 10); }
};

// A component with no per-frame work: the frame must not pay for it at all.
class Idle : public engine::ComponentOf<Idle> {
 public:
  int value = 0;
};

void BM_FrameEmptyWorld(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) world.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameEmptyWorld);

// 10,000 objects in the shape of a tall tower: 500 parents of 20 children each. range(0) says
// whether each carries a per-frame component (1) or only a component without one (0).
void BM_Frame10kObjects(benchmark::State& state) {
  engine::World world;
  {
    engine::World::Batch batch(world);
    for (int r = 0; r < 500; ++r) {
      auto& ring = world.CreateObject("Ring");
      for (int s = 0; s < 20; ++s) {
        auto& seg = world.CreateObject("Segment", &ring);
        if (state.range(0)) {
          seg.AddComponent<Spinner>();
        } else {
          seg.AddComponent<Idle>();
        }
      }
    }
  }
  world.Frame(1.0 / 60);  // start step
  for (auto _ : state) world.Frame(1.0 / 60);
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_Frame10kObjects)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FindWithTagIn10kObjects(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 10000; ++i) world.CreateObject("Thing");
  world.CreateObject("Ball").SetTag("Player");
  for (auto _ : state) benchmark::DoNotOptimize(world.FindWithTag("Player"));
}
BENCHMARK(BM_FindWithTagIn10kObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
