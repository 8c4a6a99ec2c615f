#pragma once
// The real scenes in a fresh world, for tests that drive them frame by frame.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "scenes/Scenes.h"

namespace testing_support {

/// A world with the game's scenes registered and its own resources, after a fresh launch.
class SceneTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    helix::ResetSharedState();
    world.GetResources().SetFolder(HELIX_SOURCE_DIR "/resources");
    helix::RegisterScenes(world);
  }
  /// Loads the play scene, at the stored level when `level` is above 0.
  void Load(int level = 0) {
    if (level > 0) world.Prefs().SetInt("CurrentLevelIndex", level);
    ASSERT_TRUE(world.LoadSceneNow("GameScene"));
  }
  /// Runs `n` frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }

  engine::World world;
};

}  // namespace testing_support
