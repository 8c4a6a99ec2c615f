// A run's compact form: every run comes back bit for bit, a level of play stays small, and
// whatever else the reader is given (cut, altered, hostile, another version's) is refused with
// the reason.
#include <gtest/gtest.h>

#include "engine/core/Compat.h"
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "runs/RunCode.h"

namespace helix {
namespace {

Run SampleRun() {
  Run run;
  run.version = std::string(GameVersion());
  run.level = 7;
  run.random = {0x0123456789abcdefull, 0xfedcba9876543211ull};
  run.stepPhase = 1.0 / 60 - 0.0002;
  run.startsRunning = false;
  run.end = RunEnd::kLevelComplete;
  run.score = 12;
  // Idle frames, a press, a drag in eighths, a drag of arbitrary floats, a release.
  for (int i = 0; i < 30; ++i) run.frames.push_back({});
  run.frames.push_back({true, true, 0});
  for (int i = 0; i < 40; ++i) run.frames.push_back({true, false, 2.5f + 0.125f * static_cast<float>(i % 7)});
  for (int i = 0; i < 10; ++i) run.frames.push_back({true, false, 0.1f * static_cast<float>(i) - 0.33f});
  run.frames.push_back({false, false, 0});
  return run;
}

// Frames compared bit for bit (NaN and -0 included).
bool SameFrames(const Run& a, const Run& b) {
  if (a.frames.size() != b.frames.size()) return false;
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    const auto& x = a.frames[i];
    const auto& y = b.frames[i];
    if (x.held != y.held || x.began != y.began ||
        engine::compat::BitCast<std::uint32_t>(x.moveX) != engine::compat::BitCast<std::uint32_t>(y.moveX))
      return false;
  }
  return true;
}

void ExpectSameRun(const Run& want, const RunReading& got) {
  ASSERT_TRUE(got.run) << got.detail;
  const Run& run = *got.run;
  EXPECT_EQ(run.version, want.version);
  EXPECT_EQ(run.level, want.level);
  EXPECT_EQ(run.random, want.random);
  EXPECT_EQ(engine::compat::BitCast<std::uint64_t>(run.stepPhase), engine::compat::BitCast<std::uint64_t>(want.stepPhase));
  EXPECT_EQ(run.startsRunning, want.startsRunning);
  EXPECT_EQ(run.end, want.end);
  EXPECT_EQ(run.score, want.score);
  EXPECT_TRUE(SameFrames(run, want));
}

// The bytes with their checksum made right again, so that a test reaches past it.
std::string Resealed(std::string bytes) {
  bytes.resize(bytes.size() - 4);
  std::uint32_t crc = Crc32(bytes);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(crc >> (8 * i)));
  return bytes;
}

TEST(RunCode, EveryKindOfFrameComesBackBitForBit) {
  helix::Run run = SampleRun();
  // What no finger does but the monkey may: -0, NaN, infinities, the largest floats, a press
  // that begins without a frame up before it (the frame between stood frozen).
  run.frames.push_back({true, false, -0.0f});
  run.frames.push_back({true, false, std::numeric_limits<float>::quiet_NaN()});
  run.frames.push_back({true, true, std::numeric_limits<float>::infinity()});
  run.frames.push_back({true, false, -3e38f});
  run.frames.push_back({true, false, 1.0f / 3});
  run.frames.push_back({true, false, 8388608.0f});
  run.frames.push_back({false, true, 0});
  run.frames.push_back({false, false, 7});
  std::string bytes = PackRun(run);
  ASSERT_FALSE(bytes.empty());
  ExpectSameRun(run, UnpackRun(bytes));
  ExpectSameRun(run, RunFromText(RunToText(run)));
  EXPECT_EQ(RunToText(run).find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
}

TEST(RunCode, RandomFramesComeBackBitForBit) {
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    helix::Run run = SampleRun();
    run.frames.clear();
    std::size_t n = 1 + rng() % 3000;
    for (std::size_t i = 0; i < n; ++i) {
      engine::PlayPointer f;
      f.held = rng() % 3 != 0;
      f.began = rng() % 17 == 0;
      switch (rng() % 4) {
        case 0: f.moveX = 0; break;
        case 1: f.moveX = static_cast<float>(static_cast<int>(rng() % 2001) - 1000) / 8.0f; break;
        case 2: f.moveX = engine::compat::BitCast<float>(static_cast<std::uint32_t>(rng())); break;
        default: f.moveX = static_cast<float>(rng() % 100000) * 0.01f - 500.0f; break;
      }
      run.frames.push_back(f);
    }
    ExpectSameRun(run, UnpackRun(PackRun(run)));
  }
}

TEST(RunCode, ALevelOfDraggingTakesUnderAKilobyteAsText) {
  // About twenty seconds: half of it idle, the rest drags of a few pixels a frame in eighths, as
  // the window and the page hand them over.
  helix::Run run = SampleRun();
  run.frames.clear();
  std::mt19937 rng(3);
  for (int drag = 0; drag < 12; ++drag) {
    for (int i = 0; i < 50; ++i) run.frames.push_back({});
    run.frames.push_back({true, true, 0});
    float speed = static_cast<float>(static_cast<int>(rng() % 160) - 80) / 8.0f;
    for (int i = 0; i < 45; ++i) {
      speed += static_cast<float>(static_cast<int>(rng() % 9) - 4) / 8.0f;
      run.frames.push_back({true, false, speed});
    }
    run.frames.push_back({false, false, 0});
  }
  ASSERT_GE(run.frames.size(), 1150u);
  std::string text = RunToText(run);
  EXPECT_LT(text.size(), 1024u) << "frames " << run.frames.size();
  ExpectSameRun(run, RunFromText(text));
}

TEST(RunCode, WhatCannotBePackedGivesNothing) {
  helix::Run none = SampleRun();
  none.frames.clear();
  EXPECT_TRUE(PackRun(none).empty());
  helix::Run level0 = SampleRun();
  level0.level = 0;
  EXPECT_TRUE(PackRun(level0).empty());
  helix::Run negative = SampleRun();
  negative.score = -1;
  EXPECT_TRUE(PackRun(negative).empty());
  helix::Run tooLong = SampleRun();
  tooLong.frames.assign(kMaxRunFrames + 1, {});
  EXPECT_TRUE(PackRun(tooLong).empty());
  EXPECT_TRUE(RunToText(tooLong).empty());
}

TEST(RunCode, AnotherVersionIsRefusedAsSuch) {
  helix::Run run = SampleRun();
  run.version = "0.0.1-other";
  RunReading reading = UnpackRun(PackRun(run));
  EXPECT_FALSE(reading.run);
  EXPECT_EQ(reading.refusal, RunRefusal::kOtherVersion);
  // A later format of the bytes is another version too, not damage.
  std::string bytes = PackRun(SampleRun());
  bytes[2] = 2;
  EXPECT_EQ(UnpackRun(Resealed(bytes)).refusal, RunRefusal::kOtherVersion);
  // The reader plays only its own version's runs.
  EXPECT_EQ(UnpackRun(PackRun(SampleRun()), "9.9.9").refusal, RunRefusal::kOtherVersion);
}

TEST(RunCode, EveryCutAndEveryFlippedBitIsRefused) {
  std::string bytes = PackRun(SampleRun());
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    RunReading reading = UnpackRun(bytes.substr(0, n));
    EXPECT_FALSE(reading.run) << "cut at " << n;
    EXPECT_FALSE(reading.detail.empty());
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string bad = bytes;
      bad[at] = static_cast<char>(bad[at] ^ (1 << bit));
      RunReading reading = UnpackRun(bad);
      EXPECT_FALSE(reading.run) << "byte " << at << " bit " << bit;
      EXPECT_NE(reading.refusal, RunRefusal::kNone);
    }
  }
  EXPECT_EQ(UnpackRun(bytes + "x").refusal, RunRefusal::kDamaged);
}

TEST(RunCode, HostileRunsWithARightChecksumAreRefused) {
  const std::string good = PackRun(SampleRun());
  // The offsets of the fields after the version ("Hx", format, length, version).
  const std::size_t start = 4 + GameVersion().size();
  auto with = [&](std::size_t at, std::string replacement, std::size_t erase) {
    std::string bytes = good;
    bytes.replace(at, erase, replacement);
    return Resealed(bytes);
  };
  const std::size_t flags = start + 1 + 8 + 8 + 8;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"level 0", with(start, std::string(1, '\0'), 1)},
      {"level past 32 bits", with(start, "\xff\xff\xff\xff\x7f", 1)},
      {"an endless varint", with(start, std::string(12, '\xff'), 1)},
      {"an even generator increment", with(start + 1 + 8, std::string(8, '\x02'), 8)},
      {"a negative phase", with(start + 1 + 16, std::string("\0\0\0\0\0\0\xf0\xbf", 8), 8)},
      {"a phase past a step", with(start + 1 + 16, std::string("\0\0\0\0\0\0\xf0\x3f", 8), 8)},
      {"a NaN phase", with(start + 1 + 16, std::string("\0\0\0\0\0\0\xf8\x7f", 8), 8)},
      {"unknown flags", with(flags, "\x08", 1)},
      {"an unknown end", with(flags, "\x06", 1)},
      {"no end", with(flags, "\x01", 1)},
      {"no frames", with(flags + 2, std::string(1, '\0'), 1)},
      {"more frames than a run may hold", with(flags + 2, "\x80\x80\xc0\x01", 1)},
      {"a version longer than any", with(3, std::string(1, '\x7f'), 1)},
  };
  for (const Case& c : cases) {
    RunReading reading = UnpackRun(c.bytes);
    EXPECT_FALSE(reading.run) << c.what;
    EXPECT_NE(reading.refusal, RunRefusal::kNone) << c.what;
  }
  // Frames that do not add up to the count: one idle token too many, too few, an unknown token.
  helix::Run one = SampleRun();
  one.frames.assign(3, {});
  std::string three = PackRun(one);  // ... count 3, token (3 << 2 | 0) = 0x0c, CRC
  ASSERT_EQ(static_cast<unsigned char>(three[three.size() - 5]), 0x0cu);
  for (const char* token : {"\x10", "\x08", "\x0f", "\x03", "\x1e"}) {
    std::string bad = three;
    bad[bad.size() - 5] = token[0];
    EXPECT_FALSE(UnpackRun(Resealed(bad)).run) << static_cast<int>(token[0]);
  }
}

TEST(RunCode, TextThatIsNoRunIsRefused) {
  std::string text = RunToText(SampleRun());
  for (const std::string& bad : {std::string(), std::string("not a run!"), text + "=", text + "A",
                                 std::string("AAAA"), text.substr(0, text.size() - 1) + "+",
                                 std::string(3 * 1024 * 1024, 'A')}) {
    RunReading reading = RunFromText(bad);
    EXPECT_FALSE(reading.run) << bad.substr(0, 20);
    EXPECT_EQ(reading.refusal, RunRefusal::kDamaged);
  }
}

TEST(RunCode, Base64UrlAndCrcMatchTheirStandards) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg"}, Case{"fo", "Zm8"}, Case{"foo", "Zm9v"},
                        Case{"foob", "Zm9vYg"}, Case{"\xfb\xff", "-_8"}}) {
    EXPECT_EQ(Base64UrlEncode(c.bytes), c.text);
    std::string back;
    EXPECT_TRUE(Base64UrlDecode(c.text, back));
    EXPECT_EQ(back, c.bytes);
  }
  std::string out;
  EXPECT_FALSE(Base64UrlDecode("Zh", out));  // stray bits in the last character
  EXPECT_FALSE(Base64UrlDecode("Z", out));
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
}

}  // namespace
}  // namespace helix
