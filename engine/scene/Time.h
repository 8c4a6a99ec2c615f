#pragma once
// Game time: the global time scale (it lives in the engine, so it carries over scene loads),
// the scaled frame time, and the fixed physics clock.

namespace engine {

class Time {
 public:
  /// Length of one physics step, in seconds of scaled time.
  static constexpr double kFixedStep = 0.02;
  /// Most scaled time one frame may hand to physics; a longer frame (a hitch, a debugger stop)
  /// drops the rest instead of spiralling into ever longer catch-ups.
  static constexpr double kMaxCatchUp = 0.1;

  /// The global time scale (1 = normal speed, 0 = frozen).
  float Scale() const { return scale_; }
  /// Sets the global time scale; negative values are taken as 0.
  void SetScale(float scale) { scale_ = scale < 0 ? 0 : scale; }

  /// Seconds of the current frame times the time scale.
  float DeltaTime() const { return delta_; }
  /// Seconds of the current frame, unscaled.
  float UnscaledDeltaTime() const { return unscaledDelta_; }
  /// Scaled seconds since the world began.
  double Elapsed() const { return elapsed_; }
  /// Frames begun since the world began.
  long long FrameCount() const { return frames_; }

  /// World frames the application runs for each frame of real time it is handed: 1, or 2 to
  /// play a replay at double speed (GameHost::Frame honours it). Clamped to 1 .. 4.
  int FramesPerTick() const { return framesPerTick_; }
  void SetFramesPerTick(int frames) { framesPerTick_ = frames < 1 ? 1 : frames > 4 ? 4 : frames; }

  /// Starts a frame of `realSeconds`; returns the number of fixed steps due in it.
  int BeginFrame(double realSeconds);

  /// Scaled seconds waiting for the next fixed step (0 to kFixedStep): with the time scale, all
  /// that decides how many fixed steps the coming frames hold.
  double StepPhase() const { return accumulator_; }
  /// Sets what StepPhase() reads (a replay starts where its run started); clamped to its range.
  void SetStepPhase(double seconds);

 private:
  float scale_ = 1;
  float delta_ = 0;
  float unscaledDelta_ = 0;
  double elapsed_ = 0;
  double accumulator_ = 0;
  long long frames_ = 0;
  int framesPerTick_ = 1;
};

}  // namespace engine
