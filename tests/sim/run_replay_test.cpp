// Recorded runs play back exactly: bot and monkey runs at levels 1, 7, 50 and 500, recorded in one
// launch of the game and played back in another (a different seed, a fresh store, from the
// menu), reach the same score and the same end with the ball at the same place, bit for bit, in
// every frame that ran. HELIX_SHOW_RUNS=1 prints each run checked (level, score, frames, bytes).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "gameplay/GameManager3.h"
#include "runs/RunCode.h"
#include "runs/RunSystem.h"
#include "tools/sim/Runner.h"

namespace sim {
namespace {

// The ball's place in every frame that ran, bit for bit.
using Path = std::vector<std::uint64_t>;

std::uint64_t Place(engine::World& world) {
  const engine::GameObject* ball = world.FindWithTag("Player");
  if (!ball) return 0;
  engine::Vec3 p = ball->Position();
  return (std::uint64_t{std::bit_cast<std::uint32_t>(p.y)} << 32) ^
         (std::uint64_t{std::bit_cast<std::uint32_t>(p.x)} << 16) ^ std::bit_cast<std::uint32_t>(p.z);
}

struct Recorded {
  helix::Run run;
  Path path;
};

// Every run the game recorded, with the ball's path through it.
class Collector {
 public:
  void AfterFrame(engine::World& world) {
    helix::RunSystem& runs = helix::RunSystem::Of(world);
    if (world.Id() != worldId_) {  // a relaunch: a new world, a new run system
      worldId_ = world.Id();
      seen_ = 0;
      path_.clear();
    }
    bool finished = runs.FinishedCount() != seen_;
    if (runs.FrameRan() && (runs.Recording() || finished)) {
      if (runs.PlayedFrames() == 1) path_.clear();
      path_.push_back(Place(world));
    }
    if (finished) {
      seen_ = runs.FinishedCount();
      runs_.push_back({*runs.FinishedRun(), path_});
      path_.clear();
    }
  }
  std::vector<Recorded>& Runs() { return runs_; }

 private:
  std::vector<Recorded> runs_;
  Path path_;
  std::uint64_t worldId_ = 0, seen_ = 0;
};

struct Played {
  Path path;
  helix::RunRefusal refusal = helix::RunRefusal::kNone;
  int score = -1;
  bool over = false, done = false;
};

// Plays `run` back from the menu of a new launch of the game.
Played PlayBack(const helix::Run& run) {
  Played played;
  RunnerOptions options;
  options.echoLog = false;
  options.seed = 424242;
  options.resources = HELIX_SOURCE_DIR "/resources";
  options.afterFrame = [&](engine::World& w) {
    helix::RunSystem& runs = helix::RunSystem::Of(w);
    if (runs.Replaying() && runs.FrameRan() && !played.done) played.path.push_back(Place(w));
    if (runs.ReplayOver() && !played.done) {
      played.done = true;
      played.refusal = runs.Refusal();
      const helix::GameManager3* level = helix::GameManager3::instance.Get();
      played.score = level ? level->score : -1;
      played.over = helix::GameManager3::gameOver;
    }
  };
  std::ostringstream out, err;
  Runner runner(options, out, err);
  EXPECT_TRUE(runner.Start()) << err.str();
  helix::RunSystem::Of(runner.GetWorld()).Watch(run, helix::ReplayOrigin::kMenu);
  ParsedScript script = ParseScript("frames 1\n");
  for (std::size_t i = 0; i < run.frames.size() * 3 + 600 && !played.done; ++i) runner.Execute(script.steps[0]);
  runner.Finish();
  return played;
}

void ExpectExact(const Recorded& r, const std::string& what) {
  // Through its compact form, as the store and a link carry it.
  helix::RunReading reading = helix::RunFromText(helix::RunToText(r.run));
  ASSERT_TRUE(reading.run) << what << ": " << reading.detail;
  Played played = PlayBack(*reading.run);
  ASSERT_TRUE(played.done) << what << ": the replay did not end";
  if (std::getenv("HELIX_SHOW_RUNS"))
    std::fprintf(stderr, "%s: level %d score %d frames %zu bytes %zu\n", what.c_str(), r.run.level, r.run.score,
                 r.run.frames.size(), helix::PackRun(r.run).size());
  EXPECT_EQ(played.refusal, helix::RunRefusal::kNone) << what;
  EXPECT_EQ(played.score, r.run.score) << what;
  EXPECT_EQ(played.over, r.run.end == helix::RunEnd::kGameOver) << what;
  ASSERT_EQ(played.path.size(), r.path.size()) << what;
  for (std::size_t i = 0; i < r.path.size(); ++i)
    ASSERT_EQ(played.path[i], r.path[i]) << what << ": the ball's place differs first at frame " << i;
}

struct BotCase {
  const char* name;
  int level;
  const char* bot;
  std::uint64_t seed;
};

void PrintTo(const BotCase& c, std::ostream* os) { *os << c.name; }

class BotRunReplay : public ::testing::TestWithParam<BotCase> {};

// Every attempt finished in one launch of the game at `level`, played by `play`.
std::vector<Recorded> Record(int level, std::uint64_t seed, const std::string& scene,
                             const std::function<int(Runner&)>& play) {
  Collector collector;
  RunnerOptions options;
  options.echoLog = false;
  options.scene = scene;
  options.seed = seed;
  options.resources = HELIX_SOURCE_DIR "/resources";
  options.prepareWorld = [&](engine::World& w) {
    if (!w.Prefs().HasKey("CurrentLevelIndex")) w.Prefs().SetInt("CurrentLevelIndex", level);
  };
  options.afterFrame = [&](engine::World& w) { collector.AfterFrame(w); };
  std::ostringstream out, err;
  Runner runner(options, out, err);
  EXPECT_TRUE(runner.Start()) << err.str();
  EXPECT_EQ(play(runner), kExitOk) << err.str();
  return std::move(collector.Runs());
}

TEST_P(BotRunReplay, PlaysBackExactly) {
  const BotCase& c = GetParam();
  // Two attempts: the second begins where the first left the generator, the clock and the
  // physics world, as a player's retry does.
  // "mixed": down some seventy rings as the winning bot, then lost as the losing one.
  std::string play = std::string(c.bot) == "mixed" ? "bot win\nframes 1200\nbot lose\nframes 1200\n"
                                                  : std::string("bot ") + c.bot + "\nframes 2400\n";
  std::string text = play + "bot off\ncall GameReStart\nframes 2\n" + play;
  ParsedScript script = ParseScript(text);
  ASSERT_TRUE(script.ok());
  std::vector<Recorded> runs =
      Record(c.level, c.seed, "GameScene", [&](Runner& runner) { return runner.Run(script.steps); });
  ASSERT_GE(runs.size(), 2u) << c.name;
  EXPECT_EQ(runs.front().run.level, c.level);
  for (std::size_t i = 0; i < runs.size() && i < 3; ++i)
    ExpectExact(runs[i], std::string(c.name) + " run " + std::to_string(i + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BotRunReplay,
    ::testing::Values(BotCase{"level1_win", 1, "win", 11}, BotCase{"level1_lose", 1, "lose", 3},
                      BotCase{"level7_win", 7, "win", 5}, BotCase{"level7_lose", 7, "lose", 8},
                      BotCase{"level50_lose", 50, "lose", 4}, BotCase{"level50_win", 50, "win", 2},
                      BotCase{"level500_lose", 500, "lose", 9}, BotCase{"level500_mixed", 500, "mixed", 9}),
    [](const ::testing::TestParamInfo<BotCase>& p) { return std::string(p.param.name); });

struct MonkeyCase {
  int level;
  std::uint64_t seed;
};

class MonkeyRunReplay : public ::testing::TestWithParam<MonkeyCase> {};

// The monkey pauses, goes to the background, drags absurd distances, changes language and
// platform and presses whatever it finds: every attempt it finished plays back all the same.
TEST_P(MonkeyRunReplay, PlaysBackExactly) {
  const MonkeyCase& c = GetParam();
  std::vector<Recorded> runs =
      Record(c.level, c.seed, "", [&](Runner& runner) { return runner.RunMonkey(c.seed, 6000); });
  ASSERT_FALSE(runs.empty()) << "the monkey finished no attempt at level " << c.level;
  for (std::size_t i = 0; i < runs.size() && i < 4; ++i)
    ExpectExact(runs[i], "monkey " + std::to_string(c.seed) + " run " + std::to_string(i + 1) + " (level " +
                             std::to_string(runs[i].run.level) + ")");
}

INSTANTIATE_TEST_SUITE_P(Levels, MonkeyRunReplay,
                         ::testing::Values(MonkeyCase{1, 21}, MonkeyCase{7, 22}, MonkeyCase{50, 23},
                                           MonkeyCase{500, 24}),
                         [](const ::testing::TestParamInfo<MonkeyCase>& p) {
                           return "level" + std::to_string(p.param.level);
                         });

}  // namespace
}  // namespace sim
