// The benchmark program's own main: the console report as usual, then the figures that matter as
// ratios to their small case, which stay readable on a shared, noisy machine where the absolute
// times do not.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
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
        {"hide/show physics step, 50 / 6 rings", "BM_PhysicsStepWithARingHiddenOrShown/rings:50",
         "BM_PhysicsStepWithARingHiddenOrShown/rings:6"},
        {"hide/show physics step, 500 / 6 rings", "BM_PhysicsStepWithARingHiddenOrShown/rings:500",
         "BM_PhysicsStepWithARingHiddenOrShown/rings:6"},
    };
    bool any = false;
    for (const Ratio& r : ratios) {
      auto a = times_.find(r.over), b = times_.find(r.under);
      if (a == times_.end() || b == times_.end() || b->second <= 0) continue;
      if (!any) std::printf("\nratios\n");
      any = true;
      std::printf("  %-42s %6.2fx\n", r.label, a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> times_;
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
