#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// The keys the game keeps, so that a save writes as much as the game's own saves do.
constexpr std::array<const char*, 9> kGameKeys = {"best_score", "last_score",   "games_played",
                                                  "level",      "ball_skin",    "sound_on",
                                                  "music_on",   "vibration_on", "tutorial_done"};

// A store opened on a fresh file in its own temp folder, holding the game keys; removed at the end.
class BenchStore {
 public:
  BenchStore() : store_(log_) {
    log_.SetEcho(false);
    std::string pattern = (fs::temp_directory_path() / "helix-prefs-bench-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr) folder_ = name.data();
    if (!folder_.empty() && store_.Open(folder_ / "prefs.sqlite")) {
      for (const char* key : kGameKeys) store_.SetInt(key, 1);
      ready_ = store_.Save();
    }
  }
  ~BenchStore() {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  bool Ready() const { return ready_; }
  engine::PrefStore& Store() { return store_; }

 private:
  engine::Log log_;
  engine::PrefStore store_;
  fs::path folder_;
  bool ready_ = false;
};

// What the game pays at the end of a run: one value changed, then a durable save.
void BM_PrefSaveNineKeysAfterOneChange(benchmark::State& state) {
  BenchStore bench;
  if (!bench.Ready()) {
    state.SkipWithError("could not open a store in the temp folder");
    return;
  }
  std::int32_t score = 0;
  for (auto _ : state) {
    bench.Store().SetInt("best_score", ++score);
    if (!bench.Store().Save()) {
      state.SkipWithError("save failed");
      break;
    }
  }
}
BENCHMARK(BM_PrefSaveNineKeysAfterOneChange)->Unit(benchmark::kMicrosecond);

// What the game pays every frame it touches a preference: memory only, no storage access.
void BM_PrefGetSetPair(benchmark::State& state) {
  BenchStore bench;
  if (!bench.Ready()) {
    state.SkipWithError("could not open a store in the temp folder");
    return;
  }
  for (auto _ : state) {
    std::int32_t played = bench.Store().GetInt("games_played");
    benchmark::DoNotOptimize(played);
    bench.Store().SetInt("games_played", played + 1);
  }
  benchmark::DoNotOptimize(bench.Store().GetInt("games_played"));
}
BENCHMARK(BM_PrefGetSetPair);

}  // namespace
