#pragma once
// Dynamic resolution: the share of the screen's pixels the 3D scene is drawn at, chosen from the
// pace of the last frames so that a frame keeps to its budget. The interface and the text are
// always drawn at the screen's own resolution; only the scene under them gets coarser, never
// below kLowest of the pixels each way (a quarter of them), and finer again once there is time.
//
// The scale moves in steps of kStep (each a new size of the scene's buffer): down as soon as the
// frames come late, by as much as their lateness asks for (a frame is paid for by its pixels, the
// square of the scale); up a step after a run of frames on time. Frames on time at the display's
// pace cannot say how much time they had to spare, so a step up that makes them late again is
// tried again only after twice as long a run as the last time (up to kMostCalmLooks): the scale
// settles instead of going up and down every second.
#include <cstddef>
#include <vector>

namespace engine {

class DynamicScale {
 public:
  static constexpr float kLowest = 0.5f;
  static constexpr float kStep = 1.0f / 16;
  /// Frames between two looks at the pace.
  static constexpr std::size_t kWindow = 12;
  /// Looks in a row on time before the scale goes up a step, and the most that grows to.
  static constexpr int kCalmLooks = 3;
  static constexpr int kMostCalmLooks = 48;

  /// `budgetMs`: a frame's time at the display's pace (16.7 at 60 Hz).
  explicit DynamicScale(double budgetMs = 1000.0 / 60) : budgetMs_(budgetMs) {}

  /// The scale for the next frame, kLowest to 1 (1 until the pace says otherwise).
  float Scale() const { return scale_; }
  /// Takes the time from the start of the last frame to the start of this one.
  void AddFrame(double milliseconds);
  /// Starts again at full resolution (the page came back, the screen changed size).
  void Reset();

 private:
  double budgetMs_;
  float scale_ = 1;
  std::vector<double> recent_;
  int calm_ = 0;
  int calmNeeded_ = kCalmLooks;
  bool justRose_ = false;
};

}  // namespace engine
