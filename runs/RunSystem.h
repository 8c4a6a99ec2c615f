#pragma once
// Records every attempt at a level as it is played and plays runs back in the real play scene.
//
// Recording: the play scene's build (PlaySceneBuilding) notes where the shared generator and the
// fixed-step clock stand; from then on every frame that runs (the first frame, and every frame
// the time scale lets run) adds the pointer as the play read it. When the attempt ends (game over
// or level complete) the run is kept in the run library with its ghost path and the records are
// saved. An attempt left before its end is not a run. Nothing is allocated per frame once the
// buffers have grown to the longest attempt so far.
//
// Playback: Watch() loads the play scene, whose build puts the generator, the clock and the time
// scale back where the run found them; every frame that runs then gets the run's pointer instead
// of the player's (the interface keeps the player's own), so the tower turns, the ball bounces and
// the rings pass as they did. At the run's end the replay checks that it ended as recorded: the
// same end, the same score, after the same frames; else it is refused (Refusal()). During a replay
// nothing is saved and the rules' keys are not written (Replaying() is what the screens ask).
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/scene/System.h"
#include "runs/GhostPath.h"
#include "runs/Run.h"
#include "runs/RunCode.h"

namespace engine {
class World;
}

namespace helix {

/// Where a replay was asked for: it decides where leaving the replay goes.
enum class ReplayOrigin : std::uint8_t {
  kGameOver,       ///< the game-over panel's Watch: leaving goes to the menu
  kLevelComplete,  ///< the level-complete panel's Watch: leaving goes on to the next level
  kMenu,           ///< the menu's best run: leaving goes to the menu
  kLink,           ///< a run sent as a link: leaving goes to the menu; its end offers its level
};

class RunSystem : public engine::System {
 public:
  /// Frames of room the recording starts with (about ten minutes of play).
  static constexpr std::size_t kInitialFrames = 36'000;

  explicit RunSystem(engine::World& world);
  /// The world's run system, made on first use.
  static RunSystem& Of(engine::World& world);

  // ---- the play scene ----
  /// Called first thing by the play scene's build: a replay asked for begins, or a challenge of
  /// a sent run's level, or else the attempt being built is recorded.
  void PlaySceneBuilding();
  /// Records attempts (true from the start); off, attempts are played but not recorded
  /// (benchmarks measure the difference).
  void SetRecording(bool on) { recordingOn_ = on; }

  // ---- what was played ----
  /// True while an attempt is being recorded.
  bool Recording() const { return mode_ == Mode::kRecording; }
  /// True when the last frame ran (was not frozen) and was recorded or played back.
  bool FrameRan() const { return frameRan_; }
  /// The run the last finished attempt left (game over or level complete), or null; valid until
  /// the next attempt finishes.
  const Run* FinishedRun() const { return finished_ ? &*finished_ : nullptr; }
  /// Attempts finished so far.
  std::uint64_t FinishedCount() const { return finishedCount_; }
  /// The run being played back, or null.
  const Run* ReplayedRun() const { return Replaying() ? &replay_ : nullptr; }

  // ---- replays ----
  /// Plays `run` back in the play scene, loaded at the end of this frame.
  void Watch(Run run, ReplayOrigin origin);
  /// True from the replay's scene build until the scene is left.
  bool Replaying() const { return mode_ == Mode::kReplaying; }
  /// True once a replay has played every frame of its run (checked or refused).
  bool ReplayOver() const { return Replaying() && checked_; }
  ReplayOrigin Origin() const { return origin_; }
  /// Leaves the replay for where its origin says.
  void LeaveReplay();
  /// 1× or 2×.
  int Speed() const { return speed_; }
  /// Switches between 1× and 2×.
  void ToggleSpeed();
  /// Frames of the run played so far, and in all.
  std::size_t ReplayFrame() const { return next_; }
  std::size_t ReplayFrames() const { return replay_.frames.size(); }

  /// Plays the level of `run` (a sent run) with its tower, as a real attempt, at the next build
  /// of the play scene; loads it at the end of this frame.
  void PlayLevelOf(const Run& run);

  /// Why the last run asked for was refused; kNone when it was not.
  RunRefusal Refusal() const { return refusal_; }
  /// Refuses a run (a link that does not read, a replay that misses its end): the screens show
  /// why, in the player's language.
  void Refuse(RunRefusal why, const std::string& detail);
  /// Forgets the refusal once it has been shown and dismissed.
  void ClearRefusal() { refusal_ = RunRefusal::kNone; }

  // ---- the ghost ----
  /// Where the ghost ball stands now: the height of the level's best run at this frame; nullopt
  /// when there is no ghost (no best run kept, the ghost switched off, a replay).
  std::optional<float> GhostHeight() const;
  /// Frames of the attempt that ran so far (the ghost's clock).
  std::size_t PlayedFrames() const { return played_; }

  void OnEvents(engine::World& world) override;
  void OnFrameEnd(engine::World& world) override;
  void OnSceneUnload(engine::World& world) override;

 private:
  enum class Mode : std::uint8_t { kIdle, kRecording, kReplaying };

  void BeginRecording();
  void BeginReplay();
  void Finish();
  void SetSpeed(int speed);

  engine::World& world_;
  Mode mode_ = Mode::kIdle;
  bool recordingOn_ = true;
  bool firstFrame_ = false;  // the play scene's first frame is yet to run
  bool runs_ = false;        // the frame in progress runs (the first, or not frozen)
  bool frameRan_ = false;    // ... and was recorded or played back
  std::size_t played_ = 0;

  Run recording_;
  GhostPath path_;
  GhostPath ghost_;
  std::optional<Run> finished_;
  std::uint64_t finishedCount_ = 0;

  std::optional<Run> pending_;  // asked for, begins at the next build of the play scene
  ReplayOrigin pendingOrigin_ = ReplayOrigin::kMenu;
  std::optional<Run> challenge_;  // a sent run's level to play, at the next build
  bool challengeAsked_ = false;   // PlayLevelOf() asked for it in this frame
  std::optional<std::int32_t> challengeLevel_;  // the attempt being played is a sent run's level
  std::int32_t ownLevel_ = 1;                   // the player's stored level when it began
  Run replay_;
  ReplayOrigin origin_ = ReplayOrigin::kMenu;
  std::size_t next_ = 0;
  bool checked_ = false;
  int speed_ = 1;

  RunRefusal refusal_ = RunRefusal::kNone;
};

}  // namespace helix
