// Physics cost on the game's tower: rings of 12 wedge hulls, 5 units apart and copied from a ring
// template as the tower builder does, turned a little at every step, with the ball bouncing on a
// ring (its y velocity set to 6 on each contact begin). range(0) is the number of rings, range(1)
// where the ball bounces: on the top ring (0) or on the bottom ring (1), where a level ends.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/scene/World.h"

namespace {

using engine::GameObject;
using engine::World;

class Bouncer : public engine::ComponentOf<Bouncer> {
 public:
  int bounces = 0;
  void OnContactBegin(GameObject& /*other*/) override {
    Object().GetComponent<engine::RigidBody>()->SetVelocity({0, 6, 0});
    ++bounces;
  }
};

struct Tower {
  GameObject* root = nullptr;
  Bouncer* ball = nullptr;
};

Tower BuildTower(World& world, int rings, bool ballAtBottom = false) {
  Tower t;
  World::Batch batch(world);
  GameObject& ring = world.CreateTemplate("Ring");
  for (int s = 0; s < 12; ++s) {
    const float start = 30.0f * static_cast<float>(s);
    GameObject& segment = world.CreateObject("Segment", &ring);
    segment.AddComponent<engine::ConvexHullCollider>().mesh =
        engine::meshes::RingWedge(1.0f, 2.5f, 0.4f, start, start + 30.0f);
  }
  t.root = &world.CreateObject("Tower");
  for (int r = 0; r < rings; ++r) {
    const engine::Vec3 at{0, -5.0f * static_cast<float>(r), 0};
    world.Instantiate(ring, at, engine::Quat{}).SetParent(t.root, true);
  }
  GameObject& ball = world.CreateObject("Ball");
  const float ringY = ballAtBottom ? -5.0f * static_cast<float>(rings - 1) : 0.0f;
  ball.SetPosition({0, ringY + 1.5f, -1.75f});
  auto& body = ball.AddComponent<engine::RigidBody>();
  body.freezePositionX = true;
  body.freezePositionZ = true;
  ball.AddComponent<engine::SphereCollider>().radius = 0.25f;
  t.ball = &ball.AddComponent<Bouncer>();
  return t;
}

void SetCounters(benchmark::State& state, const Tower& t, int bouncesBefore) {
  state.counters["bounces/step"] = static_cast<double>(t.ball->bounces - bouncesBefore) /
                                   static_cast<double>(state.iterations());
}

// One frame of exactly one physics step while the tower turns.
void BM_PhysicsStepTurningTower(benchmark::State& state) {
  World world;
  Tower t = BuildTower(world, static_cast<int>(state.range(0)), state.range(1) != 0);
  for (int i = 0; i < 100; ++i) world.Frame(engine::Time::kFixedStep);
  const int before = t.ball->bounces;
  for (auto _ : state) {
    t.root->Rotate({0, 1, 0}, 0.5f);
    world.Frame(engine::Time::kFixedStep);
  }
  SetCounters(state, t, before);
}
BENCHMARK(BM_PhysicsStepTurningTower)
    ->ArgsProduct({{6, 50, 500}, {0, 1}})
    ->ArgNames({"rings", "bottom"})
    ->Unit(benchmark::kMicrosecond);

// A ring hidden or shown at every step (as passing rings go): each change re-reads the tower.
void BM_PhysicsStepWithARingHiddenOrShown(benchmark::State& state) {
  World world;
  Tower t = BuildTower(world, static_cast<int>(state.range(0)));
  for (int i = 0; i < 100; ++i) world.Frame(engine::Time::kFixedStep);
  GameObject* middle = t.root->Children()[t.root->Children().size() / 2];
  const int before = t.ball->bounces;
  for (auto _ : state) {
    middle->SetActive(!middle->ActiveSelf());
    t.root->Rotate({0, 1, 0}, 0.5f);
    world.Frame(engine::Time::kFixedStep);
  }
  SetCounters(state, t, before);
}
BENCHMARK(BM_PhysicsStepWithARingHiddenOrShown)
    ->ArgName("rings")
    ->Arg(6)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

// Level start: building the tower, its first step, and taking it down again.
void BM_PhysicsTowerBuildAndFirstStep(benchmark::State& state) {
  for (auto _ : state) {
    World world;
    BuildTower(world, static_cast<int>(state.range(0)));
    world.Frame(engine::Time::kFixedStep);
  }
}
BENCHMARK(BM_PhysicsTowerBuildAndFirstStep)
    ->ArgName("rings")
    ->Arg(6)
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);

}  // namespace
