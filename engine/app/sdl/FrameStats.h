#pragma once
// Frame times and draw calls of a run, for the benchmark and the --stats report.
#include <vector>

namespace engine {

class FrameStats {
 public:
  /// Frame times kept: the most recent ones, so that a long session does not grow without end.
  static constexpr std::size_t kKept = 1 << 16;

  /// Adds one frame: milliseconds spent making and presenting it, and its draw calls.
  void Add(double milliseconds, int drawCalls);
  /// Frames added (all of them, kept or not).
  std::size_t Count() const { return count_; }
  /// The `p`-th percentile (0 to 100) of the kept frame times; 0 when there are none.
  double Percentile(double p) const;
  /// The 50th percentile.
  double Median() const { return Percentile(50); }
  /// Most draw calls in one frame.
  int MaxDrawCalls() const { return maxDrawCalls_; }
  /// Mean draw calls per frame (0 without frames).
  double MeanDrawCalls() const;
  /// Forgets every frame.
  void Clear();

 private:
  std::vector<double> times_;
  std::size_t count_ = 0;
  long long drawCallSum_ = 0;
  int maxDrawCalls_ = 0;
};

}  // namespace engine
