// The engine log: one line per line whatever the text holds, and a bounded memory however long
// the game runs without anyone reading it.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Control characters become visible escapes: a newline turns into a backslash and an n, a zero
// byte into \x00. Text in UTF-8 passes unchanged. The zero-byte row gives its length, 3, because a
// string built from the bare literal would end at the zero.
TEST(LogTest, EveryLineIsOnePrintableLine) {
  struct Case {
    std::string text, kept;
  } cases[] = {
      {"plain", "plain"},
      {"integrity check: *** in database main ***\nPage 2: btreeInitPage() returns error code 11",
       "integrity check: *** in database main ***\\nPage 2: btreeInitPage() returns error code 11"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\r\x1b[31m\x7f", "tab\\there\\r\\x1b[31m\\x7f"},
      {"영어 \xF0\x9F\x8E\xB5", "영어 \xF0\x9F\x8E\xB5"},
  };
  for (const Case& c : cases) {
    Log log;
    log.SetEcho(false);
    log.Error(c.text);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, c.kept) << c.kept;
  }
}

// The character fills bytes kMaxLineBytes - 1 to kMaxLineBytes + 1, so a cut at kMaxLineBytes
// would split it; the cut moves back to its first byte. The text is 3 * kMaxLineBytes + 1 bytes
// long, of which kMaxLineBytes - 1 are kept, so the note counts 2 * kMaxLineBytes + 2 more.
TEST(LogTest, OverlongLineIsCutAtACharacterAndCounted) {
  std::string text = "x" + std::string(Log::kMaxLineBytes * 3, 'y');
  text.replace(Log::kMaxLineBytes - 1, 3, "한");  // a three-byte character across the cut
  std::string kept = Log::OneLine(text);
  EXPECT_EQ(kept.substr(0, Log::kMaxLineBytes - 1), text.substr(0, Log::kMaxLineBytes - 1));
  EXPECT_EQ(kept.substr(Log::kMaxLineBytes - 1),
            " ... (" + std::to_string(text.size() - Log::kMaxLineBytes + 1) + " more bytes)");
}

TEST(LogTest, UnreadLinesStayBoundedAndTheReaderMissesNothingRecent) {
  Log log;
  log.SetEcho(false);
  log.Info("first");
  ASSERT_EQ(log.TakeNew().size(), 1u);
  for (int i = 0; i < 100'000; ++i) log.Info("line " + std::to_string(i));
  // The log may grow to twice kKeptLines, yet after this many lines it must still hold at least
  // kKeptLines.
  EXPECT_LE(log.Lines().size(), 2 * Log::kKeptLines);
  EXPECT_GE(log.Lines().size(), Log::kKeptLines);
  EXPECT_EQ(log.Lines().back().text, "line 99999");
  // Kept and dropped lines add up to the one first line and the 100,000 of the loop.
  EXPECT_EQ(log.Dropped() + log.Lines().size(), 100'001u);
  auto fresh = log.TakeNew();
  // The reader had taken only "first", which is dropped by now, so it gets exactly the lines still
  // kept. The next read returns just the new line, which shows its place survived the trimming.
  EXPECT_EQ(fresh.size(), log.Lines().size());
  EXPECT_EQ(fresh.back().text, "line 99999");
  log.Info("after");
  EXPECT_EQ(log.TakeNew(), (std::vector<LogLine>{{LogLevel::kInfo, "after"}}));
}

TEST(LogTest, RecordsOfSoundsPagesAndPauseReportsStayBounded) {
  World world;
  world.GetLog().SetEcho(false);
  auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
  auto clip = std::make_shared<AudioClipData>();
  clip->name = "bounce";
  clip->samples.assign(100, 0);
  source.clip = clip;
  AudioSystem& audio = world.GetSystem<AudioSystem>();
  source.Play();
  // Taking the record empties it, so the last check in this part sees one name again, not the
  // sixty thousand plays before it.
  EXPECT_EQ(audio.TakePlayed(), std::vector<std::string>{"bounce"});
  for (int i = 0; i < 60'000; ++i) source.Play();
  EXPECT_LE(audio.Played().size(), 2 * AudioSystem::kKeptPlayed);
  std::vector<std::string> taken = audio.TakePlayed();
  EXPECT_GE(taken.size(), AudioSystem::kKeptPlayed);
  EXPECT_LE(taken.size(), 2 * AudioSystem::kKeptPlayed);
  source.Play();
  EXPECT_EQ(audio.TakePlayed(), std::vector<std::string>{"bounce"});

  Platform& platform = world.GetPlatform();
  for (int i = 0; i < 10'000; ++i) platform.OpenURL("https://example.org/" + std::to_string(i));
  EXPECT_LE(platform.OpenedURLs().size(), 2 * Platform::kKeptUrls);
  EXPECT_EQ(platform.OpenedURLs().back(), "https://example.org/9999");
  for (int i = 0; i < 10'000; ++i) platform.ReportPause(i % 2 == 0);
  std::vector<bool> reports = platform.TakePauseReports();
  EXPECT_LE(reports.size(), Platform::kMaxPendingPause);
  EXPECT_FALSE(platform.InBackground());  // the last report was a return
  for (int i = 0; i < 10'000; ++i) platform.Vibrate(1 + i % 100);
  std::vector<int> buzzes = platform.TakeVibrations();
  // Here the count is exact, not just bounded, and the newest are the ones kept: the last call has
  // i = 9999, which gives 1 + 99 = 100.
  EXPECT_EQ(buzzes.size(), Platform::kKeptVibrations);
  EXPECT_EQ(buzzes.back(), 100);
}

}  // namespace
}  // namespace engine
