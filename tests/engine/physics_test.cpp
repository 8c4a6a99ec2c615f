#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/scene/World.h"
#include "support/Recorder.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

using Counts = std::map<std::string, int>;
using Order = std::vector<std::string>;

/// Notes "receiver~other" for each contact begin and "trigger<other" for each trigger entry.
class Probe : public ComponentOf<Probe> {
 public:
  Counts* counts = nullptr;
  Order* order = nullptr;
  /// When positive, the upward speed set on every contact begin (how the game's ball bounces).
  float bounce = 0;
  std::function<void(Probe&, GameObject&)> onBegin;

  void OnContactBegin(GameObject& other) override {
    Note(Object().Name() + "~" + other.Name());
    if (bounce > 0)
      if (auto* body = Object().GetComponent<RigidBody>()) {
        Vec3 v = body->Velocity();
        v.y = bounce;
        body->SetVelocity(v);
      }
    if (onBegin) onBegin(*this, other);
  }
  void OnTriggerEnter(GameObject& other) override { Note(Object().Name() + "<" + other.Name()); }

 private:
  void Note(const std::string& line) {
    if (counts) ++(*counts)[line];
    if (order) order->push_back(line);
  }
};

/// Turns its object about +y at a steady speed, as the player's drag turns the tower.
class Turner : public ComponentOf<Turner> {
 public:
  float degreesPerSecond = 0;
  void OnFrame() override {
    Object().Rotate({0, 1, 0}, degreesPerSecond * GetWorld().GetTime().DeltaTime());
  }
};

/// Builds small scenes whose objects all carry a Probe writing into one journal.
struct Scene {
  World& world;
  Counts counts;
  Order order;

  Probe& Watch(GameObject& o) {
    auto& probe = o.AddComponent<Probe>();
    probe.counts = &counts;
    probe.order = &order;
    return probe;
  }
  GameObject& Box(const char* name, Vec3 position, Vec3 size, GameObject* parent = nullptr) {
    GameObject& o = world.CreateObject(name, parent);
    o.SetLocalPosition(position);
    o.AddComponent<BoxCollider>().size = size;
    Watch(o);
    return o;
  }
  GameObject& Ball(const char* name, Vec3 position, float bounce = 0) {
    GameObject& o = world.CreateObject(name);
    o.SetPosition(position);
    o.AddComponent<RigidBody>();
    o.AddComponent<SphereCollider>().radius = 0.25f;
    Watch(o).bounce = bounce;
    return o;
  }
  /// A ring of 30-degree wedges (convex hulls of ring-wedge meshes) under `parent`, turned by
  /// `turnDegrees` and leaving out the wedge that starts at `gapDegrees` (negative: no gap).
  GameObject& Ring(const char* name, GameObject& parent, float y, float turnDegrees,
                   float gapDegrees) {
    GameObject& ring = world.CreateObject(name, &parent);
    ring.SetLocalPosition({0, y, 0});
    ring.SetLocalRotation(Quat::AngleAxis(turnDegrees, {0, 1, 0}));
    // One mesh per wedge for every ring, as the game's templates share theirs.
    static const std::vector<Mesh> wedges = [] {
      std::vector<Mesh> out;
      for (int i = 0; i < 12; ++i)
        out.push_back(meshes::RingWedge(1.0f, 2.5f, 0.3f, 30.0f * static_cast<float>(i),
                                        30.0f * static_cast<float>(i + 1)));
      return out;
    }();
    for (int i = 0; i < 12; ++i) {
      const float start = 30.0f * static_cast<float>(i);
      if (start == gapDegrees) continue;
      GameObject& segment = world.CreateObject(name, &ring);
      segment.AddComponent<ConvexHullCollider>().mesh = wedges[static_cast<std::size_t>(i)];
      Watch(segment);
    }
    return ring;
  }
};

void RunSeconds(World& world, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world.Frame(kFrame);
}

// ---------------------------------------------------------------- begin counts

struct Scenario {
  const char* name;
  std::function<void(Scene&)> build;
  double seconds;
  Counts expected;
  std::function<void(Scene&)> check = nullptr;  // optional, after the run
};

// Test listings and failures show a case by its name.
void PrintTo(const Scenario& c, std::ostream* os) {
  *os << c.name;
}

const Scenario kScenarios[] = {
    {"LandsOnABox",
     [](Scene& s) {
       s.Box("box", {0, 0, 0}, {4, 1, 4});
       s.Ball("ball", {0, 2, 0});
     },
     3.0,
     {{"ball~box", 1}, {"box~ball", 1}}},
    {"RestsOnABox",
     [](Scene& s) {
       s.Box("box", {0, 0, 0}, {4, 1, 4});
       s.Ball("ball", {0, 0.75f, 0});
     },
     3.0,
     {{"ball~box", 1}, {"box~ball", 1}}},
    // Landings at about 0.3 s, 1.5 s and 2.8 s; the fourth would come at 4 s.
    {"BouncesByTheVelocitySetOnEveryBegin",
     [](Scene& s) {
       s.Box("box", {0, 0, 0}, {4, 1, 4});
       s.Ball("ball", {0, 1.25f, 0}, 6);
     },
     3.4,
     {{"ball~box", 3}, {"box~ball", 3}}},
    {"SlidesOffAnEdgeOntoTheFloor",
     [](Scene& s) {
       s.Box("floor", {0, 0, 0}, {12, 1, 12});
       s.Box("ledge", {0, 2, 0}, {2, 1, 2});
       GameObject& ball = s.Ball("ball", {0, 2.75f, 0});
       auto* body = ball.GetComponent<RigidBody>();
       body->friction = 0;
       body->SetVelocity({2, 0, 0});
     },
     2.0,
     {{"ball~ledge", 1}, {"ledge~ball", 1}, {"ball~floor", 1}, {"floor~ball", 1}}},
    // The ball starts on the middle of the wedge beside the gap; the tower turns the gap under it
    // and the ball, held to its vertical line, drops onto the middle of a wedge of the ring below
    // (at about 1.7 s). The turning ring then carries the next wedge under it (about 2.1 s): a
    // begin of its own. The wedge after that would arrive at about 3 s.
    {"FallsThroughTheGapOfATurningRingOntoTheRingBelow",
     [](Scene& s) {
       GameObject& tower = s.world.CreateObject("tower");
       tower.SetRotation(Quat::AngleAxis(15, {0, 1, 0}));
       tower.AddComponent<Turner>().degreesPerSecond = 30;
       s.Ring("upper", tower, 0, 0, 120);
       s.Ring("lower", tower, -5, 10.5f, -1);
       GameObject& ball = s.Ball("ball", {0, 0.4f, -1.75f});
       auto* body = ball.GetComponent<RigidBody>();
       body->freezePositionX = true;
       body->freezePositionZ = true;
     },
     2.6,
     {{"ball~upper", 1}, {"upper~ball", 1}, {"ball~lower", 2}, {"lower~ball", 2}},
     [](Scene& s) {
       Vec3 p = s.world.FindByName("ball")->Position();
       EXPECT_EQ(p.x, 0.0f);
       EXPECT_EQ(p.z, -1.75f);
       EXPECT_NEAR(p.y, -5 + 0.15f + 0.25f, 0.05f);
     }},
    // Down through the zone, a bounce on the floor and up through it again; the next pass down
    // would come at about 1.7 s. Only the trigger hears of entries, and nothing rests on it.
    {"EntersATriggerTwice",
     [](Scene& s) {
       s.Box("floor", {0, 0, 0}, {12, 1, 12});
       s.Box("zone", {0, 1.5f, 0}, {4, 0.2f, 4}).GetComponent<BoxCollider>()->isTrigger = true;
       s.Ball("ball", {0, 3, 0}, 6);
     },
     1.4,
     {{"zone<ball", 2}, {"ball~floor", 1}, {"floor~ball", 1}}},
    // Each collider of a compound body has its own begin; the body's object hears of both.
    {"ABodyOfTwoChildSpheresLandsOnABox",
     [](Scene& s) {
       s.Box("box", {0, 0, 0}, {4, 1, 4});
       GameObject& pair = s.world.CreateObject("pair");
       pair.SetPosition({0, 2, 0});
       pair.AddComponent<RigidBody>().freezeRotation = true;
       s.Watch(pair);
       for (float x : {-0.5f, 0.5f}) {
         GameObject& side = s.world.CreateObject(x < 0 ? "left" : "right", &pair);
         side.SetLocalPosition({x, 0, 0});
         side.AddComponent<SphereCollider>().radius = 0.25f;
         s.Watch(side);
       }
     },
     2.0,
     {{"box~left", 1}, {"box~right", 1}, {"left~box", 1}, {"right~box", 1}, {"pair~box", 2}}},
    {"ATemplateStaysOutAndItsCopyLands",
     [](Scene& s) {
       s.Box("box", {0, 0, 0}, {4, 1, 4});
       GameObject& source = s.world.CreateTemplate("template");
       source.SetPosition({0, 2, 0});
       source.AddComponent<RigidBody>();
       source.AddComponent<SphereCollider>().radius = 0.25f;
       s.Watch(source);
       s.world.Instantiate(source, {0, 2, 0}, Quat{}).SetName("copy");
     },
     2.0,
     {{"box~copy", 1}, {"copy~box", 1}}},
};

class PhysicsScenarios : public ::testing::TestWithParam<Scenario> {};

TEST_P(PhysicsScenarios, ReportTheExpectedBegins) {
  const Scenario& scenario = GetParam();
  World world;
  Scene scene{world, {}, {}};
  {
    World::Batch batch(world);
    scenario.build(scene);
  }
  RunSeconds(world, scenario.seconds);
  EXPECT_EQ(scene.counts, scenario.expected);
  if (scenario.check) scenario.check(scene);
  EXPECT_TRUE(world.GetLog().Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsScenarios, ::testing::ValuesIn(kScenarios),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- time scale

TEST(PhysicsTest, NothingStepsOrReportsAtTimeScaleZero) {
  World world;
  Scene scene{world, {}, {}};
  GameObject* ball = nullptr;
  {
    World::Batch batch(world);
    scene.Box("box", {0, 0, 0}, {4, 1, 4});
    ball = &scene.Ball("ball", {0, 2, 0});
  }
  world.GetTime().SetScale(0);
  RunSeconds(world, 2);
  EXPECT_EQ(ball->Position().y, 2.0f);
  EXPECT_TRUE(scene.counts.empty());

  world.GetTime().SetScale(1);
  RunSeconds(world, 2);
  EXPECT_EQ(scene.counts, (Counts{{"ball~box", 1}, {"box~ball", 1}}));
}

// ---------------------------------------------------------------- delivery

// The ball rests on the seam of two boxes, so its first step brings two begins, delivered in
// creation order: left~ball, ball~left, right~ball, ball~right. A callback acts on the first.
struct DeliveryCase {
  const char* name;
  const char* actor;
  std::function<void(World&, GameObject& self, GameObject& other)> act;
  Order expected;
  bool logsAnError = false;
};

void PrintTo(const DeliveryCase& c, std::ostream* os) {
  *os << c.name;
}

const DeliveryCase kDeliveryCases[] = {
    {"NoAction",
     "left",
     [](World&, GameObject&, GameObject&) {},
     {"left~ball", "ball~left", "right~ball", "ball~right"}},
    {"TheFirstReceiverRemovesTheBall",
     "left",
     [](World& w, GameObject&, GameObject& other) { w.Remove(other); },
     {"left~ball"}},
    {"TheFirstReceiverHidesTheOtherBox",
     "left",
     [](World& w, GameObject&, GameObject&) { w.FindByName("right")->SetActive(false); },
     {"left~ball", "ball~left"}},
    {"TheBallRemovesItself",
     "ball",
     [](World& w, GameObject& self, GameObject&) { w.Remove(self); },
     {"left~ball", "ball~left"}},
    {"TheFirstReceiverAsksForASceneLoad",
     "left",
     [](World& w, GameObject&, GameObject&) {
       w.RegisterScene("Empty", 0, [](World&) {});
       w.LoadScene("Empty");
     },
     // The load waits for the frame's end (the world is locked during a frame), so the step's
     // other reports still come; then everything goes with the old scene.
     {"left~ball", "ball~left", "right~ball", "ball~right"}},
    {"AThrowingCallbackIsLoggedAndTheRestStillComes",
     "left",
     [](World&, GameObject&, GameObject&) { throw std::runtime_error("boom"); },
     {"left~ball", "ball~left", "right~ball", "ball~right"},
     true},
};

class PhysicsDelivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(PhysicsDelivery, SkipsWhatCallbacksHidOrRemoved) {
  const DeliveryCase& c = GetParam();
  bool acted = false;
  World world;
  Scene scene{world, {}, {}};
  {
    World::Batch batch(world);
    scene.Box("left", {-1, 0, 0}, {2, 1, 2});
    scene.Box("right", {1, 0, 0}, {2, 1, 2});
    scene.Ball("ball", {0, 0.75f, 0});
  }
  auto* actor = world.FindByName(c.actor)->GetComponent<Probe>();
  actor->onBegin = [&](Probe& self, GameObject& other) {
    if (acted) return;
    acted = true;
    c.act(world, self.Object(), other);
  };
  world.Frame(Time::kFixedStep);
  EXPECT_EQ(scene.order, c.expected);
  // Later frames destroy what was removed; nothing touches it and nothing begins again.
  RunSeconds(world, 0.5);
  EXPECT_EQ(scene.order, c.expected);
  EXPECT_EQ(world.GetLog().Lines().size(), c.logsAnError ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsDelivery, ::testing::ValuesIn(kDeliveryCases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- following the scene

TEST(PhysicsTest, AHiddenOrRemovedFloorStopsCarryingTheBallAtTheNextStep) {
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "removed" : "hidden");
    World world;
    Scene scene{world, {}, {}};
    GameObject* box = nullptr;
    GameObject* ball = nullptr;
    {
      World::Batch batch(world);
      box = &scene.Box("box", {0, 0, 0}, {4, 1, 4});
      ball = &scene.Ball("ball", {0, 0.75f, 0});
    }
    ASSERT_TRUE(testing_support::RunUntil(
        world, [&] { return !scene.counts.empty(); }, 30));
    RunSeconds(world, 0.5);
    const float restingY = ball->Position().y;
    if (remove) {
      world.Remove(*box);
    } else {
      box->SetActive(false);
    }
    world.Frame(Time::kFixedStep);
    EXPECT_LT(ball->GetComponent<RigidBody>()->Velocity().y, -0.1f);
    EXPECT_LT(ball->Position().y, restingY);
  }
}

TEST(PhysicsTest, AHiddenBallKeepsItsPlaceAndVelocityUntilShownAgain) {
  World world;
  Scene scene{world, {}, {}};
  GameObject* ball = nullptr;
  {
    World::Batch batch(world);
    scene.Box("box", {0, 0, 0}, {4, 1, 4});
    ball = &scene.Ball("ball", {0, 3, 0});
  }
  RunSeconds(world, 0.3);
  const float fallingSpeed = ball->GetComponent<RigidBody>()->Velocity().y;
  const float hiddenAt = ball->Position().y;
  ball->SetActive(false);
  RunSeconds(world, 1);
  EXPECT_EQ(ball->Position().y, hiddenAt);
  ball->SetActive(true);
  world.Frame(Time::kFixedStep);
  EXPECT_LT(ball->GetComponent<RigidBody>()->Velocity().y, fallingSpeed);
  RunSeconds(world, 1);
  EXPECT_EQ(scene.counts, (Counts{{"ball~box", 1}, {"box~ball", 1}}));
}

// The tower's rings and segments move with it as one group; game code moving a ring or a single
// segment within the tower is followed too.
TEST(PhysicsTest, ARingOrSegmentMovedWithinItsTowerIsFollowedAtTheNextStep) {
  for (bool moveRing : {false, true}) {
    SCOPED_TRACE(moveRing ? "ring moved" : "segment moved");
    World world;
    Scene scene{world, {}, {}};
    GameObject* ring = nullptr;
    GameObject* segment = nullptr;
    GameObject* ball = nullptr;
    {
      World::Batch batch(world);
      GameObject& tower = world.CreateObject("tower");
      ring = &world.CreateObject("ring", &tower);
      ring->SetLocalPosition({0, -1, 0});
      scene.Box("other", {5, 0, 0}, {2, 1, 2}, ring);
      segment = &scene.Box("segment", {0, 0, 0}, {2, 1, 2}, ring);
      ball = &scene.Ball("ball", {0, -0.25f, 0});
    }
    ASSERT_TRUE(testing_support::RunUntil(
        world, [&] { return !scene.counts.empty(); }, 30));
    RunSeconds(world, 0.5);
    EXPECT_EQ(scene.counts, (Counts{{"ball~segment", 1}, {"segment~ball", 1}}));
    if (moveRing) {
      ring->SetLocalPosition({20, -1, 0});
    } else {
      segment->SetLocalPosition({10, 0, 0});
    }
    world.Frame(Time::kFixedStep);
    EXPECT_LT(ball->GetComponent<RigidBody>()->Velocity().y, -0.1f);
  }
}

// Rings built alike share one compound in the physics world; a change to one of them (a segment
// hidden, removed or moved) must reach that ring alone.
TEST(PhysicsTest, AChangeToOneOfTwoRingsBuiltAlikeReachesThatRingAlone) {
  enum class Change { kHide, kRemove, kMove };
  for (Change change : {Change::kHide, Change::kRemove, Change::kMove}) {
    SCOPED_TRACE(change == Change::kHide ? "hidden" : change == Change::kRemove ? "removed" : "moved");
    World world;
    Scene scene{world, {}, {}};
    GameObject* ringA = nullptr;
    GameObject* ballA = nullptr;
    GameObject* ballB = nullptr;
    {
      World::Batch batch(world);
      GameObject& towerA = world.CreateObject("towerA");
      GameObject& towerB = world.CreateObject("towerB");
      towerB.SetLocalPosition({10, 0, 0});
      ringA = &scene.Ring("ringA", towerA, 0, 0, -1);
      scene.Ring("ringB", towerB, 0, 0, -1);
      // Above the wedge from 30 to 60 degrees (child 1) of each ring.
      ballA = &scene.Ball("ballA", {1.237f, 0.45f, 1.237f});
      ballB = &scene.Ball("ballB", {11.237f, 0.45f, 1.237f});
    }
    RunSeconds(world, 0.5);
    ASSERT_EQ(scene.counts, (Counts{{"ballA~ringA", 1}, {"ringA~ballA", 1}, {"ballB~ringB", 1},
                                    {"ringB~ballB", 1}}));
    const float restingB = ballB->Position().y;
    GameObject& under = *ringA->Children()[1];
    if (change == Change::kHide) under.SetActive(false);
    if (change == Change::kRemove) world.Remove(under);
    if (change == Change::kMove) under.SetLocalPosition({0, -1, 0});
    RunSeconds(world, 0.25);
    EXPECT_LT(ballA->Position().y, 0.2f);
    EXPECT_NEAR(ballB->Position().y, restingB, 1e-4f);
    EXPECT_EQ(scene.counts["ballB~ringB"], 1);
    if (change == Change::kMove) {
      RunSeconds(world, 0.5);
      EXPECT_EQ(scene.counts["ballA~ringA"], 2) << "lands on the moved wedge";
    }
  }
}

TEST(PhysicsTest, GravityIsASettingOfTheCurrentScene) {
  World world;
  world.RegisterScene("Weightless", 0, [](World& w) {
    w.GetSystem<PhysicsWorld>().SetGravity({0, 0, 0});
    GameObject& ball = w.CreateObject("ball");
    ball.SetPosition({0, 2, 0});
    ball.AddComponent<RigidBody>();
    ball.AddComponent<SphereCollider>();
  });
  world.RegisterScene("Plain", 1, [](World&) {});
  ASSERT_TRUE(world.LoadSceneNow("Weightless"));
  RunSeconds(world, 0.5);
  EXPECT_EQ(world.FindByName("ball")->Position().y, 2.0f);

  ASSERT_TRUE(world.LoadSceneNow("Plain"));
  EXPECT_EQ(world.GetSystem<PhysicsWorld>().Gravity(), PhysicsWorld::kDefaultGravity);
}

}  // namespace
}  // namespace engine
