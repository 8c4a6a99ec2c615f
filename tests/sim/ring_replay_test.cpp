// Bot runs replayed against traces recorded from an earlier build of the game: every ring pass
// must land on the same frame, in the same order, with the same sounds, score and progress, and
// the passed ring must be gone at the end of that frame. The ball's path is folded into a hash so
// that any change in the physics shows up at the frame where it starts.
//
// To record the traces afresh (only when a change of behaviour is intended):
//   HELIX_RECORD_REPLAY=1 build/dev/tests/helix_tests --gtest_filter='RingReplay*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "gameplay/GameManager3.h"
#include "gameplay/HelixManager.h"
#include "gameplay/Ring.h"
#include "tools/sim/Runner.h"

namespace sim {
namespace {

struct ReplayCase {
  const char* name;
  int level;
  const char* bot;
  std::uint64_t seed;
  int frames;
};

// Test listings and failures show a case by its name.
void PrintTo(const ReplayCase& c, std::ostream* os) {
  *os << c.name << " (level " << c.level << ", bot " << c.bot << ", seed " << c.seed << ")";
}

std::uint64_t Mix(std::uint64_t h, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (h ^ bits) * 1099511628211ull;
}

// One line per frame in which anything of the play loop changed, and one every 60 frames. Only the
// play loop's own sounds and objects count, so that effects and music around it can change freely.
class Tracer {
 public:
  void Frame(engine::World& world) {
    const helix::GameManager3* level = helix::GameManager3::instance.Get();
    std::string sounds;
    if (auto* audio = world.FindSystem<engine::AudioSystem>())
      for (const auto& s : audio->TakePlayed())
        if (s == "whoosh" || s == "bounce" || s == "game over" || s == "win level")
          sounds += (sounds.empty() ? "" : ",") + s;
    int rings = 0;
    for (engine::GameObject* o : world.Objects())
      if (o && !o->IsTemplate() && o->GetComponent<helix::Ring>()) ++rings;
    if (const engine::GameObject* ball = world.FindWithTag("Player")) {
      engine::Vec3 p = ball->Position();
      hash_ = Mix(Mix(Mix(hash_, p.x), p.y), p.z);
    }
    char state[160];
    std::snprintf(state, sizeof state, "level=%d score=%d passed=%d over=%d done=%d rings=%d",
                  helix::GameManager3::currentLevelIndex, level ? level->score : -1,
                  level ? level->numberOfPassedRings : -1, helix::GameManager3::gameOver ? 1 : 0,
                  helix::GameManager3::levelCompleted ? 1 : 0, rings);
    long long frame = world.FrameNumber();
    if (state != last_ || !sounds.empty() || frame % 60 == 0) {
      char head[64];
      std::snprintf(head, sizeof head, "%lld %016llx ", frame, static_cast<unsigned long long>(hash_));
      out_ << head << state << " sounds=" << sounds << "\n";
      last_ = state;
    }
  }
  std::string Text() const { return out_.str(); }

 private:
  std::ostringstream out_;
  std::string last_;
  std::uint64_t hash_ = 14695981039346656037ull;
};

std::string Replay(const ReplayCase& c) {
  Tracer tracer;
  RunnerOptions options;
  options.echoLog = false;
  options.scene = "GameScene";
  options.seed = c.seed;
  options.resources = HELIX_SOURCE_DIR "/resources";
  options.prepareWorld = [&](engine::World& w) { w.Prefs().SetInt("CurrentLevelIndex", c.level); };
  options.afterFrame = [&](engine::World& w) { tracer.Frame(w); };
  std::ostringstream out, err;
  Runner runner(options, out, err);
  EXPECT_TRUE(runner.Start()) << err.str();
  ParsedScript script = ParseScript(std::string("bot ") + c.bot + "\nframes " + std::to_string(c.frames) + "\n");
  EXPECT_TRUE(script.ok()) << script.error;
  EXPECT_EQ(runner.Run(script.steps), kExitOk) << err.str();
  return tracer.Text();
}

std::string GoldenPath(const ReplayCase& c) {
  return std::string(HELIX_SOURCE_DIR) + "/tests/data/ring_replay/" + c.name + ".txt";
}

class RingReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(RingReplay, MatchesTheRecordedTraceFrameByFrame) {
  const ReplayCase& c = GetParam();
  helix::GameManager3::ResetShared();
  std::string trace = Replay(c);
  if (std::getenv("HELIX_RECORD_REPLAY")) {
    std::ofstream(GoldenPath(c), std::ios::binary) << trace;
    GTEST_SKIP() << "recorded " << GoldenPath(c);
  }
  std::ifstream in(GoldenPath(c), std::ios::binary);
  ASSERT_TRUE(in) << "no recorded trace at " << GoldenPath(c);
  std::vector<std::string> want, got;
  for (std::string line; std::getline(in, line);) want.push_back(line);
  std::istringstream gotStream(trace);
  for (std::string line; std::getline(gotStream, line);) got.push_back(line);
  for (std::size_t i = 0; i < want.size() && i < got.size(); ++i)
    ASSERT_EQ(got[i], want[i]) << c.name << ": first difference at trace line " << i + 1;
  EXPECT_EQ(got.size(), want.size()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    BotRuns, RingReplay,
    ::testing::Values(ReplayCase{"level1_win", 1, "win", 11, 900}, ReplayCase{"level1_lose", 1, "lose", 3, 600},
                      ReplayCase{"level7_win", 7, "win", 5, 1200}, ReplayCase{"level7_lose", 7, "lose", 8, 900},
                      ReplayCase{"level50_win", 50, "win", 2, 2400}, ReplayCase{"level50_lose", 50, "lose", 4, 1200},
                      ReplayCase{"level500_win", 500, "win", 9, 1500}),
    [](const ::testing::TestParamInfo<ReplayCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace sim
