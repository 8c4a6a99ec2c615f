// The benchmark program's own main: the console report as usual, then the figures that matter as
// ratios to their small case, which stay readable on a shared, noisy machine where the absolute
// times do not. With --benchmark_repetitions each case runs several times (add
// --benchmark_enable_random_interleaving=true to spread the machine's load over all of them):
// each ratio is then taken between the cases' medians, and the spread of each case is printed
// beside it, so that one unlucky run cannot make the figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Summary {
  double median = 0;
  double spread = 0;  // half the range of the runs, as a share of the median
  std::size_t runs = 0;
};

Summary Summarise(std::vector<double> times) {
  Summary s;
  s.runs = times.size();
  if (times.empty()) return s;
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  s.median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  if (s.median > 0) s.spread = (times.back() - times.front()) / 2 / s.median;
  return s;
}

// "BM_X/level:10/repeats:5" and "BM_X/level:10" name the same case.
std::string CaseName(std::string name) {
  if (auto at = name.find("/repeats:"); at != std::string::npos) name.erase(at);
  return name;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Every repetition's own run is kept; the aggregates the library adds are left out.
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration)
        times_[CaseName(r.benchmark_name())].push_back(r.GetAdjustedRealTime());
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    struct Ratio {
      const char* label;
      const char* over;
      const char* under;
    };
    const Ratio ratios[] = {
        {"headless frame, level 10 / level 1", "BM_GameSceneFrame/level:10", "BM_GameSceneFrame/level:1"},
        {"headless frame, level 100 / level 1", "BM_GameSceneFrame/level:100", "BM_GameSceneFrame/level:1"},
        {"headless frame, level 500 / level 1", "BM_GameSceneFrame/level:500", "BM_GameSceneFrame/level:1"},
        {"headless frame, level 1000 / level 1", "BM_GameSceneFrame/level:1000", "BM_GameSceneFrame/level:1"},
        {"headless frame, level 5000 / level 1", "BM_GameSceneFrame/level:5000", "BM_GameSceneFrame/level:1"},
        {"play frame, recording on / off, level 1", "BM_RecordedPlayFrame/level:1/recording:1",
         "BM_RecordedPlayFrame/level:1/recording:0"},
        {"play frame, recording on / off, level 100", "BM_RecordedPlayFrame/level:100/recording:1",
         "BM_RecordedPlayFrame/level:100/recording:0"},
        {"hide/show physics step, 50 / 6 rings", "BM_PhysicsStepWithARingHiddenOrShown/rings:50",
         "BM_PhysicsStepWithARingHiddenOrShown/rings:6"},
        {"hide/show physics step, 500 / 6 rings", "BM_PhysicsStepWithARingHiddenOrShown/rings:500",
         "BM_PhysicsStepWithARingHiddenOrShown/rings:6"},
    };
    bool any = false;
    for (const Ratio& r : ratios) {
      auto a = times_.find(r.over), b = times_.find(r.under);
      if (a == times_.end() || b == times_.end()) continue;
      const Summary over = Summarise(a->second), under = Summarise(b->second);
      if (under.median <= 0) continue;
      if (!any)
        std::printf("\nratios (of medians; the spread is half the range of a case's runs)\n");
      any = true;
      std::printf("  %-42s %6.2fx   (%zu runs, spread %4.1f%%; %zu runs, spread %4.1f%%)\n", r.label,
                  over.median / under.median, over.runs, 100 * over.spread, under.runs,
                  100 * under.spread);
    }
  }

 private:
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
