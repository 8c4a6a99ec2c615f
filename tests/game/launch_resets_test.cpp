// The game's class-wide state resets itself at every launch: each piece is registered next to
// its definition, the resets clear it even while the world it points into still stands, and the
// game host runs them at every launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "auxiliary/MapCtrl.h"
#include "engine/app/GameHost.h"
#include "engine/core/LaunchResets.h"
#include "engine/scene/World.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"
#include "screens/GameManager.h"
#include "services/AdmobTop.h"
#include "services/AdsMiddle.h"

namespace helix {
namespace {

TEST(LaunchResetsTest, EachPieceOfClassWideStateIsRegisteredAndClearedByTheResets) {
  std::vector<std::string> names = engine::LaunchResetNames();
  for (const char* piece :
       {"GameManager3", "AudioManager::instance", "GameManager::instace",
        "AdmobTop::Instance, AdsMiddle::Instance", "MapCtrl::instance", "RingPass::current_"})
    EXPECT_NE(std::find(names.begin(), names.end(), piece), names.end()) << piece;

  // Every single-instance reference pointed at a component of a world that still stands (on a
  // template, so that nothing of theirs runs), and the level's shared state as a lost attempt
  // leaves it.
  engine::World world;
  engine::GameObject& parts = world.CreateTemplate("Parts");
  GameManager3::instance = parts.AddComponent<GameManager3>();
  AudioManager::instance = parts.AddComponent<AudioManager>();
  GameManager::instace = parts.AddComponent<GameManager>();
  AdmobTop::Instance = parts.AddComponent<AdmobTop>();
  AdsMiddle::Instance = parts.AddComponent<AdsMiddle>();
  MapCtrl::instance = parts.AddComponent<MapCtrl>();
  GameManager3::gameOver = true;
  GameManager3::levelCompleted = true;
  GameManager3::currentLevelIndex = 12;
  ASSERT_TRUE(GameManager3::instance && AudioManager::instance && GameManager::instace &&
              AdmobTop::Instance && AdsMiddle::Instance && MapCtrl::instance);

  engine::RunLaunchResets();
  EXPECT_FALSE(GameManager3::instance);
  EXPECT_FALSE(AudioManager::instance);
  EXPECT_FALSE(GameManager::instace);
  EXPECT_FALSE(AdmobTop::Instance);
  EXPECT_FALSE(AdsMiddle::Instance);
  EXPECT_FALSE(MapCtrl::instance);
  EXPECT_FALSE(GameManager3::gameOver);
  EXPECT_FALSE(GameManager3::levelCompleted);
  EXPECT_EQ(GameManager3::currentLevelIndex, 0);
}

int launches = 0;

TEST(LaunchResetsTest, TheHostRunsEveryResetAtEveryLaunch) {
  engine::RegisterLaunchReset("the test's launch counter", [] { ++launches; });
  engine::GameDefinition game;
  game.startScene = "Empty";
  game.registerScenes = [](engine::World& w) {
    w.RegisterScene("Empty", 0, [](engine::World&) {});
  };
  engine::GameHostOptions options;
  options.echo = engine::LogEcho::kNone;
  engine::GameHost host(game, options);
  int before = launches;
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(launches, before + 1);
  GameManager3::gameOver = true;
  GameManager3::currentLevelIndex = 3;
  ASSERT_TRUE(host.Start()) << "a relaunch";
  EXPECT_EQ(launches, before + 2);
  EXPECT_FALSE(GameManager3::gameOver);
  EXPECT_EQ(GameManager3::currentLevelIndex, 0);
}

}  // namespace
}  // namespace helix
