// The scenes over a resource folder whose sound clips are missing or damaged: the game plays on
// silently for them, and each broken clip is reported once, not at every scene load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/World.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"
#include "scenes/Scenes.h"
#include "screens/GameManager.h"
#include "support/PlayScene.h"

namespace helix {
namespace {

namespace fs = std::filesystem;

int Count(const engine::Log& log, const std::string& part) {
  int n = 0;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::kError && line.text.find(part) != std::string::npos) ++n;
  return n;
}

TEST(BrokenResourcesTest, EachBrokenClipIsReportedOncePerFolder) {
  fs::path folder = fs::path(testing::TempDir()) / ("helix-broken-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "sounds");
  fs::copy_file(HELIX_SOURCE_DIR "/resources/sounds/whoosh.wav", folder / "sounds/whoosh.wav");
  std::ofstream(folder / "sounds/bounce.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEdata";
  std::ofstream(folder / "sounds/win_level.wav", std::ios::binary) << "";
  // game_over.wav is missing altogether.

  helix::ResetSharedState();
  engine::World world;
  world.GetLog().SetEcho(false);
  world.GetResources().SetFolder(folder);
  RegisterScenes(world);
  for (const char* scene : {"MainScene", "GameScene", "GameScene", "MainScene"}) {
    world.LoadScene(scene);
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);
  }
  EXPECT_EQ(world.SceneName(), "MainScene");
  EXPECT_EQ(Count(world.GetLog(), "\"bounce\""), 1);
  EXPECT_EQ(Count(world.GetLog(), "\"win level\""), 1);
  EXPECT_EQ(Count(world.GetLog(), "game_over.wav"), 1);
  EXPECT_EQ(Count(world.GetLog(), "whoosh"), 0);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace helix
