// The ball's contact rules on a small physical world: a floor of a given kind, the ball above it.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"
#include "gameplay/Player.h"
#include "support/Recorder.h"

namespace helix {
namespace {

// Drops a ball on one floor per Case and compares the static game flags and the names of the
// played sounds after a set number of bounces. The fixture clears the static state, the test body
// builds the world, and RunUntil steps it while a predicate counts bounces from the ball's
// vertical velocity. The clips made here hold 2000 zero samples: they are silent, and their names
// alone identify them in the played list.
engine::AudioClip Clip(const char* name) {
  auto c = std::make_shared<engine::AudioClipData>();
  c->name = name;
  c->samples.assign(2000, 0);
  return c;
}

struct Case {
  const char* floorMaterial;  // "" = a floor with no renderer
  bool withRegistry;
  int contacts;  // bounces to wait for
  bool gameOver, levelCompleted;
  std::vector<std::string> sounds;
};

// Test listings and failures show a case by its floor.
void PrintTo(const Case& c, std::ostream* os) {
  *os << (*c.floorMaterial ? c.floorMaterial : "no renderer")
      << (c.withRegistry ? "" : ", no sound registry");
}

class BallContactTest : public ::testing::TestWithParam<Case> {
 protected:
  // Both statics outlive a test's world. The case without a registry needs an empty instance, and
  // the flags must start false for their values to come from this floor.
  void SetUp() override {
    GameManager3::ResetShared();
    AudioManager::instance.Reset();
  }
};

TEST_P(BallContactTest, BouncesAtTheFixedSpeedAndActsOnTheFloorKind) {
  const Case& c = GetParam();
  engine::World world;
  Player* player = nullptr;
  engine::RigidBody* body = nullptr;
  {
    engine::World::Batch batch(world);
    if (c.withRegistry) {
      auto& reg = world.CreateObject("AudioManager").AddComponent<AudioManager>();
      for (const char* n : {"bounce", "game over", "win level"}) reg.sounds.push_back({n, Clip(n), 1, 1, false, {}});
    }
    auto& floor = world.CreateObject("Floor");
    floor.AddComponent<engine::BoxCollider>().size = {4, 0.5f, 4};
    if (*c.floorMaterial)
      floor.AddComponent<engine::MeshRenderer>().sharedMaterial = engine::MakeMaterial(c.floorMaterial, {});
    auto& ball = world.CreateObject("Ball");
    ball.SetTag("Player");
    ball.SetPosition({0, 1.5f, 0});
    body = &ball.AddComponent<engine::RigidBody>();
    // Keeps the ball on a vertical line, so no contact can push it sideways off the 4 by 4 floor
    // before the last bounce.
    body->freezePositionX = body->freezePositionZ = true;
    ball.AddComponent<engine::SphereCollider>().radius = 0.3f;
    player = &ball.AddComponent<Player>();
    player->playerRB = *body;
  }
  world.GetSystem<engine::PhysicsWorld>().SetGravity({0, -14, 0});
  int bounces = 0;
  float lastVy = 0;
  ASSERT_TRUE(testing_support::RunUntil(
      world,
      [&] {
        float vy = body->Velocity().y;
        // Counts a bounce only on the frame where the velocity rises past 5.9. The ball may stay
        // faster than that for several frames, and without the check on lastVy each of them would
        // count again.
        if (vy > 5.9f && lastVy <= 5.9f) {
          ++bounces;
          EXPECT_NEAR(vy, player->bounceForce, 1e-3f);
        }
        lastVy = vy;
        return bounces >= c.contacts;
      },
      600));
  EXPECT_EQ(GameManager3::gameOver, c.gameOver);
  EXPECT_EQ(GameManager3::levelCompleted, c.levelCompleted);
  EXPECT_EQ(world.GetSystem<engine::AudioSystem>().TakePlayed(), c.sounds);
}

// Sounds are listed in playing order. "game over" follows every bounce on an Unsafe floor, while
// "win level" sounds once in three contacts with LastRing.
INSTANTIATE_TEST_SUITE_P(
    Floors, BallContactTest,
    ::testing::Values(
        Case{"Safe", true, 2, false, false, {"bounce", "bounce"}},
        Case{"Unsafe", true, 2, true, false, {"bounce", "game over", "bounce", "game over"}},
        Case{"LastRing", true, 3, false, true, {"bounce", "win level", "bounce", "bounce"}},
        Case{"Column", true, 1, false, false, {"bounce"}},
        Case{"", true, 1, false, false, {"bounce"}},
        Case{"Unsafe", false, 1, true, false, {}}),
    [](const ::testing::TestParamInfo<Case>& p) {
      // The framework needs non-empty, unique names made of letters and digits, so the empty
      // material gets a word and the second Unsafe case becomes UnsafeSilent.
      std::string name = *p.param.floorMaterial ? p.param.floorMaterial : "NoRenderer";
      return name + (p.param.withRegistry ? "" : "Silent");
    });

}  // namespace
}  // namespace helix
