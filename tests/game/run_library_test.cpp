// The runs the game keeps: last and best of each level, in the preference store's records, within
// their bounds however many runs are played, and never at the cost of a preference.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "runs/RunCode.h"
#include "runs/RunLibrary.h"
#include "tests/support/TempFolder.h"

namespace helix {
namespace {

Run RunOf(std::int32_t level, std::int32_t score, std::size_t frames, RunEnd end = RunEnd::kGameOver) {
  Run run;
  run.version = std::string(GameVersion());
  run.level = level;
  run.score = score;
  run.end = end;
  run.random = {static_cast<std::uint64_t>(level) * 77, 5};
  for (std::size_t i = 0; i < frames; ++i)
    run.frames.push_back({i % 3 != 0, false, i % 3 != 0 ? static_cast<float>(i % 40) * 0.375f : 0.0f});
  return run;
}

GhostPath PathOf(std::size_t samples) {
  GhostPath path;
  for (std::size_t i = 0; i < samples; ++i) path.heights.push_back(2.5f - static_cast<float>(i) * 0.05f);
  return path;
}

class RunLibraryTest : public ::testing::Test {
 protected:
  engine::Log log;
  engine::PrefStore store{log};
  RunLibrary library{store, &log};
};

TEST_F(RunLibraryTest, KeepsTheLastRunAndTheBestByScoreThenLength) {
  struct Step {
    helix::Run run;
    std::int32_t bestScore;
    std::size_t bestFrames;
  };
  const Step steps[] = {
      {RunOf(3, 4, 300), 4, 300},   // the first run is the best
      {RunOf(3, 2, 100), 4, 300},   // a lower score, however short, is not
      {RunOf(3, 4, 400), 4, 300},   // the same score in more frames is not
      {RunOf(3, 4, 300), 4, 300},   // nor a tie
      {RunOf(3, 4, 250), 4, 250},   // the same score in fewer frames is
      {RunOf(3, 9, 900, RunEnd::kLevelComplete), 9, 900},  // a higher score is, however long
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(library.Keep(s.run, PathOf(s.run.frames.size() / 2)));
    std::optional<helix::Run> last = library.Last(3), best = library.Best(3);
    ASSERT_TRUE(last && best);
    EXPECT_EQ(*last, s.run);
    EXPECT_EQ(best->score, s.bestScore);
    EXPECT_EQ(best->frames.size(), s.bestFrames);
    // The ghost follows the best run.
    EXPECT_EQ(library.BestPath(3).heights.size(), s.bestFrames / 2);
  }
  EXPECT_FALSE(library.Last(4));
  EXPECT_TRUE(library.BestPath(4).heights.empty());
}

TEST_F(RunLibraryTest, TheBestOfAllIsTheHighestScoreOfAnyLevel) {
  library.Keep(RunOf(1, 5, 100), {});
  library.Keep(RunOf(2, 8, 300), {});
  library.Keep(RunOf(3, 8, 200), {});
  library.Keep(RunOf(4, 6, 50), {});
  std::optional<helix::Run> best = library.BestOfAll();
  ASSERT_TRUE(best);
  EXPECT_EQ(best->level, 3);
  EXPECT_EQ(library.Levels(), (std::vector<std::int32_t>{4, 3, 2, 1}));
}

TEST_F(RunLibraryTest, RecordsThatCannotBeReadAreDroppedAndTheRestKept) {
  library.Keep(RunOf(1, 5, 100), {});
  store.SetRecord("runs/2", "garbage");
  store.SetRecord("runs/02", "not a level of ours");
  store.SetRecord("other", "not ours at all");
  EXPECT_EQ(library.Levels(), std::vector<std::int32_t>{1});
  library.Keep(RunOf(3, 5, 100), {});
  EXPECT_FALSE(store.GetRecord("runs/2"));
  EXPECT_FALSE(store.GetRecord("runs/02"));
  EXPECT_TRUE(store.GetRecord("other"));
  EXPECT_EQ(library.Levels(), (std::vector<std::int32_t>{3, 1}));
}

TEST_F(RunLibraryTest, ARunTooLongToKeepLeavesWhatWasKept) {
  library.Keep(RunOf(5, 1, 10), {});
  // Raw floats all the way: far past a level's share of the bytes.
  helix::Run huge = RunOf(5, 9, 0);
  for (int i = 0; i < 60000; ++i) huge.frames.push_back({true, false, 0.1f * static_cast<float>(i) + 0.01f});
  EXPECT_FALSE(library.Keep(huge, {}));
  ASSERT_TRUE(library.Last(5));
  EXPECT_EQ(library.Last(5)->score, 1);
}

TEST_F(RunLibraryTest, AGhostPathTooLongIsLeftOutBeforeTheRun) {
  helix::Run run = RunOf(6, 3, 400);
  GhostPath long_path;
  std::mt19937 rng(1);
  for (int i = 0; i < 200000; ++i) long_path.heights.push_back(static_cast<float>(rng() % 100000));
  ASSERT_TRUE(library.Keep(run, long_path));
  EXPECT_TRUE(library.Best(6));
  EXPECT_TRUE(library.BestPath(6).heights.empty());
}

TEST(RunLibraryBounds, TenThousandRunsStayWithinBoundsAndCostNoPreference) {
  testing_support::TempFolder folder("helix-run-library");
  const std::string file = folder.File("prefs.sqlite");
  const engine::PrefStore::Values keys = {
      {"CurrentLevelIndex", 812}, {"score", 3},   {"bestscore", 57}, {"SoundCheck", 1},
      {"LanguageStats", 7},       {"LanguageCheck", 1}, {"playerStage", 4}, {"oneCount", 1},
      {"AdmobTop.Instance.oneCount", 0}};
  std::mt19937 rng(11);
  {
    engine::Log log;
    engine::PrefStore store(log);
    ASSERT_TRUE(store.Open(file));
    for (const auto& [key, value] : keys) store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
    RunLibrary library(store, &log);
    // Runs of a few seconds, and now and then one of several minutes.
    const helix::Run shortRun = RunOf(1, 0, 1800), longRun = RunOf(1, 0, 12000);
    const GhostPath shortPath = PathOf(900), longPath = PathOf(6000);
    std::int32_t level = 1;
    std::size_t levelsBefore = 0;
    int dropped = 0;  // times the byte cap, not the level count, made room
    for (int i = 0; i < 10000; ++i) {
      // Mostly on to the next level or the same again, sometimes back to an old one.
      auto roll = rng() % 10;
      level = roll < 6 ? level + 1 : roll < 9 ? level : 1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(level));
      bool isLong = rng() % 2 == 0;
      helix::Run run = isLong ? longRun : shortRun;
      run.level = level;
      run.score = static_cast<std::int32_t>(rng() % 60);
      run.frames.resize(run.frames.size() - rng() % 100);
      ASSERT_TRUE(library.Keep(run, isLong ? longPath : shortPath));
      std::vector<std::int32_t> levels = library.Levels();
      ASSERT_LE(levels.size(), RunLibrary::kMaxLevels);
      ASSERT_LE(library.Bytes(), RunLibrary::kMaxBytes);
      if (levels.size() < levelsBefore) ++dropped;
      levelsBefore = levels.size();
      // The level just played is always kept, as its newest.
      ASSERT_EQ(levels.front(), level);
      // The game saves the store at its usual moments and the records at every run's end; here
      // every few runs, which writes the same rows at fewer syncs.
      if (i % 97 == 0) {
        ASSERT_TRUE(store.Save());
      }
      if (i % 23 == 0) {
        ASSERT_TRUE(store.SaveRecords());
      }
    }
    EXPECT_LE(library.Levels().size(), RunLibrary::kMaxLevels);
    EXPECT_GT(dropped, 0) << "the byte cap was never reached";
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.Saved(), keys);
  }
  engine::Log log;
  engine::PrefStore reopened(log);
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_EQ(reopened.Current(), keys);
  RunLibrary library(reopened, &log);
  EXPECT_GE(library.Levels().size(), 10u);
  EXPECT_LE(library.Bytes(), RunLibrary::kMaxBytes);
  for (std::int32_t level : library.Levels()) {
    EXPECT_TRUE(library.Last(level)) << level;
    EXPECT_TRUE(library.Best(level)) << level;
  }
  // SQLite keeps the pages it frees for later writes, so the file stays near the cap, not under it.
  EXPECT_LT(std::filesystem::file_size(file), 2 * RunLibrary::kMaxBytes);
  for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace helix
