// helix-soak: plays the game for a long time and watches its memory. The autoplay bot loses
// level after level and retries through the game-over panel; between stretches of retries the
// runner's monkey roams every screen. Every interval prints one JSON line with the retries so far
// and the memory in use and at its peak; at the end the tool fails (exit 1) when memory kept
// climbing after the warm-up.
//
//   helix-soak [--retries N] [--every K] [--monkey-frames F] [--slack-mb M] [--seed S]
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ProcessMemory.h"

#if defined(__SANITIZE_ADDRESS__)
#define HELIX_SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HELIX_SOAK_UNDER_ASAN 1
#endif
#endif
#ifdef HELIX_SOAK_UNDER_ASAN
// From the sanitizer's runtime (its header ships with clang, not with every g++).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#include "gameplay/GameManager3.h"
#include "tools/sim/Runner.h"

namespace {

constexpr const char* kUsage =
    "usage: helix-soak [--retries N] [--every K] [--monkey-frames F] [--slack-mb M] [--seed S]\n"
    "Retries N levels (default 20000) with the losing bot, K retries a stretch (default 1000),\n"
    "F monkey frames between stretches (default 600); fails when memory in use grew by more than\n"
    "M MB (default 4) from the end of the first quarter to the end.\n";

// What the verdict watches. Under AddressSanitizer the resident memory mostly holds the
// sanitizer's own pools (freed blocks kept in quarantine, shadow memory), which fill up for a
// long while and would read as a leak; the heap the game itself holds is what tells one.
#ifdef HELIX_SOAK_UNDER_ASAN
constexpr const char* kMeasure = "the live heap (AddressSanitizer build: its own pools left out)";
long MemoryInUseKb() {
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
}
#else
constexpr const char* kMeasure = "resident memory";
long MemoryInUseKb() {
  return static_cast<long>(engine::ResidentKb());
}
#endif

long PeakKb() {
  return static_cast<long>(engine::PeakResidentKb());
}

template <class T>
bool Number(const char* text, T& out) {
  std::string_view v(text);
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && p == v.data() + v.size();
}

sim::Step StepOf(sim::StepKind kind, const std::string& word = {}, int count = 0) {
  sim::Step s;
  s.kind = kind;
  s.word = word;
  s.count = count;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  long long retries = 20000, every = 1000, monkeyFrames = 600, slackMb = 4;
  std::uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool ok = i + 1 < argc;
    if (ok && arg == "--retries") ok = Number(argv[++i], retries) && retries > 0;
    else if (ok && arg == "--every") ok = Number(argv[++i], every) && every > 0;
    else if (ok && arg == "--monkey-frames") ok = Number(argv[++i], monkeyFrames) && monkeyFrames >= 0;
    else if (ok && arg == "--slack-mb") ok = Number(argv[++i], slackMb) && slackMb >= 0;
    else if (ok && arg == "--seed") ok = Number(argv[++i], seed);
    else ok = false;
    if (!ok) {
      std::cerr << "helix-soak: bad option " << arg << "\n" << kUsage;
      return 2;
    }
  }

  sim::RunnerOptions options;
  options.scene = "GameScene";
  options.echoLog = false;
  options.seed = seed;
  std::ostringstream dumps;  // the monkey's dumps: read by nobody, kept by nobody
  sim::Runner runner(options, dumps, std::cerr);
  if (!runner.Start()) return 1;

  std::vector<long> inUse;
  long long done = 0;
  std::uint64_t stretch = 0;
  while (done < retries) {
    for (long long n = 0; n < every && done < retries; ++n) {
      runner.Execute(StepOf(sim::StepKind::kBot, "lose"));
      // The retried level starts (clearing the last one's game over), then is lost within a few
      // seconds of play.
      for (int f = 0; f < 60 && helix::GameManager3::gameOver; ++f)
        runner.Execute(StepOf(sim::StepKind::kFrames, {}, 1));
      for (int f = 0; f < 1200 && !helix::GameManager3::gameOver; ++f)
        runner.Execute(StepOf(sim::StepKind::kFrames, {}, 1));
      runner.Execute(StepOf(sim::StepKind::kBot, "off"));
      runner.Execute(StepOf(sim::StepKind::kFrames, {}, 2));
      if (!runner.Execute(StepOf(sim::StepKind::kPress, "GameReStart"))) return 1;
      ++done;
    }
    if (monkeyFrames > 0) {
      if (runner.RunMonkey(seed * 1000 + ++stretch, monkeyFrames) != sim::kExitOk) return 1;
      dumps.str({});
      // Back to play, wherever the monkey left the game.
      runner.GetWorld().LoadScene("GameScene");
      runner.Execute(StepOf(sim::StepKind::kFrames, {}, 2));
    }
    long now = MemoryInUseKb();
    inUse.push_back(now);
    std::printf("{\"retries\":%lld,\"frame\":%lld,\"inUseKb\":%ld,\"peakKb\":%ld}\n", done,
                runner.GetWorld().FrameNumber(), now, PeakKb());
    std::fflush(stdout);
  }

  std::size_t warm = inUse.size() / 4;
  long growth = inUse.back() - inUse[warm];
  bool climbing = inUse.size() >= 4 && growth > slackMb * 1024;
  std::printf("{\"verdict\":\"%s\",\"measure\":\"%s\",\"growthKb\":%ld,\"afterWarmUpKb\":%ld,"
              "\"endKb\":%ld,\"peakKb\":%ld}\n",
              climbing ? "memory keeps climbing" : "steady", kMeasure, growth, inUse[warm],
              inUse.back(), PeakKb());
  return climbing ? 1 : 0;
}
