// The bonus gems in the real play scene, with the autoplay bot at the controls.
#include <gtest/gtest.h>

#include <sstream>

#include "auxiliary/DoubleScore.h"
#include "engine/render/Renderables.h"
#include "gameplay/GameManager3.h"
#include "tools/sim/Runner.h"

namespace helix {
namespace {

// Lets the bot play GameScene until the ball has dropped past the second of three gems, then reads
// the gems and the score. The two it passed must be hidden and have one child object each, the
// third must be visible without children, and the score must equal the rings passed. The shared
// game state is reset first because it outlives a single world.
TEST(PickupsSceneTest, TheBallBurstsEachGemItFallsThroughAndThePlayGoesOnUntouched) {
  GameManager3::ResetShared();
  std::ostringstream out, err;
  sim::RunnerOptions options;
  options.scene = "GameScene";
  options.resources = HELIX_SOURCE_DIR "/resources";
  options.echoLog = false;
  sim::Runner runner(options, out, err);
  ASSERT_TRUE(runner.Start()) << err.str();
  engine::World& w = runner.GetWorld();
  std::vector<DoubleScore*> pickups = w.FindAll<DoubleScore>();
  ASSERT_EQ(pickups.size(), 3u);
  sim::Step bot;
  bot.kind = sim::StepKind::kBot;
  bot.word = "win";
  ASSERT_TRUE(runner.Execute(bot));
  // Down past the second gem (halfway between the fourth and fifth rings).
  for (int i = 0; i < 3000 && w.FindWithTag("Player")->Position().y > -19; ++i) runner.RunFrame({});
  // Fails if the loop used up its 3000 frames before the ball got this low.
  ASSERT_LT(w.FindWithTag("Player")->Position().y, -19);
  EXPECT_FALSE(GameManager3::gameOver);
  for (std::size_t i = 0; i < 3; ++i) {
    engine::GameObject* gem = pickups[i]->DoubleScoreObj.Get();
    ASSERT_NE(gem, nullptr);
    bool passed = i < 2;
    EXPECT_EQ(gem->GetComponent<engine::MeshRenderer>()->Enabled(), !passed) << "gem " << i;
    EXPECT_EQ(gem->Children().size(), passed ? 1u : 0u) << "gem " << i;
  }
  const GameManager3* level = GameManager3::instance.Get();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->score, level->numberOfPassedRings) << "gems add nothing to the score";
}

}  // namespace
}  // namespace helix
