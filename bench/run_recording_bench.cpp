// What recording every attempt costs: the headless play frame with the run recorder on and off,
// a finger dragging all the while so that every frame is recorded with travel, and the heap
// allocations a frame makes (counted by this program's own operator new). The ratio of the two
// frame times is printed at the end of the run (bench/Ratios.cpp).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/scene/World.h"
#include "gameplay/GameManager3.h"
#include "runs/RunSystem.h"
#include "scenes/Scenes.h"

namespace {
long long gAllocations = 0;  // the benchmarks run on one thread
}  // namespace

// The counting operator new hands out malloc's memory, so its deletes give it back to free; GCC
// cannot see that the two are a pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t bytes) {
  ++gAllocations;
  if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

void BM_RecordedPlayFrame(benchmark::State& state) {
  helix::GameManager3::ResetShared();
  engine::World world;
  world.GetResources().SetFolder(HELIX_RESOURCES_DIR);
  world.Prefs().SetInt("CurrentLevelIndex", static_cast<std::int32_t>(state.range(0)));
  helix::RunSystem::Of(world).SetRecording(state.range(1) != 0);
  helix::RegisterScenes(world);
  world.LoadSceneNow("GameScene");
  long long frame = 0;
  auto step = [&] {
    // A finger down, nudging the tower to and fro by half a pixel: every frame has travel.
    engine::InputFrame in;
    in.pointerDown = true;
    in.moveX = (++frame % 2 == 0) ? 0.5f : -0.5f;
    world.GetInput().BeginFrame(in);
    world.Frame(1.0 / 60);
  };
  for (int i = 0; i < 240; ++i) step();  // settle into the bounce; the buffers have grown
  long long before = gAllocations, frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  state.counters["allocsPerFrame"] = frames ? static_cast<double>(gAllocations - before) / static_cast<double>(frames) : 0;
  state.counters["recording"] = helix::RunSystem::Of(world).Recording() ? 1 : 0;
}
BENCHMARK(BM_RecordedPlayFrame)
    ->ArgNames({"level", "recording"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
