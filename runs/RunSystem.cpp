#include "runs/RunSystem.h"

#include <utility>

#include "engine/scene/World.h"
#include "game/PrefKeys.h"
#include "gameplay/GameManager3.h"
#include "runs/RunLibrary.h"

namespace helix {

RunSystem::RunSystem(engine::World& world) : world_(world) {
  recording_.frames.reserve(kInitialFrames);
  path_.heights.reserve(kInitialFrames / kGhostSampleFrames + 1);
}

RunSystem& RunSystem::Of(engine::World& world) { return world.GetSystem<RunSystem>(); }

void RunSystem::PlaySceneBuilding() {
  firstFrame_ = true;
  runs_ = false;
  frameRan_ = false;
  played_ = 0;
  ghost_.heights.clear();
  if (pending_) {
    BeginReplay();
  } else {
    BeginRecording();
  }
}

void RunSystem::BeginRecording() {
  mode_ = recordingOn_ ? Mode::kRecording : Mode::kIdle;
  recording_.frames.clear();
  path_.heights.clear();
  engine::Time& time = world_.GetTime();
  if (challenge_) {
    // A sent run's level, on its tower: the build draws what the run's build drew.
    world_.GetRandom().SetState(challenge_->random);
    time.SetStepPhase(challenge_->stepPhase);
    challengeLevel_ = challenge_->level;
    ownLevel_ = world_.Prefs().GetInt(prefs::kCurrentLevelIndex, 1);
    challenge_.reset();
  } else {
    challengeLevel_.reset();
  }
  recording_.version = std::string(GameVersion());
  recording_.random = world_.GetRandom().GetState();
  recording_.stepPhase = time.StepPhase();
  recording_.startsRunning = time.Scale() > 0;
}

void RunSystem::BeginReplay() {
  replay_ = std::move(*pending_);
  pending_.reset();
  origin_ = pendingOrigin_;
  mode_ = Mode::kReplaying;
  next_ = 0;
  checked_ = false;
  challengeLevel_.reset();
  // Where the run found the world: the same tower is drawn, the same frames hold a fixed step.
  world_.GetRandom().SetState(replay_.random);
  world_.GetTime().SetStepPhase(replay_.stepPhase);
  world_.GetTime().SetScale(replay_.startsRunning ? 1.0f : 0.0f);
}

void RunSystem::OnEvents(engine::World& world) {
  runs_ = firstFrame_ || world.GetTime().DeltaTime() > 0;
  frameRan_ = false;
  if (mode_ == Mode::kRecording) {
    // The level controller read its level at creation; a sent run's level stands in for it
    // before anything of the tower is built.
    if (firstFrame_ && challengeLevel_) GameManager3::currentLevelIndex = *challengeLevel_;
  } else if (mode_ == Mode::kReplaying) {
    engine::Input& input = world.GetInput();
    if (firstFrame_) GameManager3::currentLevelIndex = replay_.level;
    if (world.GetPlatform().HasBackKey() && input.BackReleased()) {
      // The back key leaves the replay; nothing after this sees it.
      input.ConsumeBack();
      LeaveReplay();
    }
    engine::PlayPointer play;
    if (runs_ && next_ < replay_.frames.size()) {
      play = replay_.frames[next_++];
      // A press in the last frame would go on from a completed level: a replay never does.
      if (next_ == replay_.frames.size()) play.began = false;
      frameRan_ = true;
      ++played_;
    }
    // The player's own pointer never reaches the play during a replay.
    input.ReplacePlay(play);
  }
}

void RunSystem::OnFrameEnd(engine::World& world) {
  bool ended = GameManager3::gameOver || GameManager3::levelCompleted;
  if (mode_ == Mode::kRecording) {
    if (firstFrame_) {
      recording_.level = GameManager3::currentLevelIndex;
      ghost_ = RunLibrary(world.Prefs()).BestPath(recording_.level);
    }
    // The pointer as the play read it in this frame, taken once all of the frame has read it.
    if (runs_ && recording_.frames.size() >= kMaxRunFrames) {
      mode_ = Mode::kIdle;  // longer than a run may be: this attempt is not kept
    } else if (runs_) {
      recording_.frames.push_back(world.GetInput().Play());
      frameRan_ = true;
      ++played_;
      if ((recording_.frames.size() - 1) % kGhostSampleFrames == 0) {
        const engine::GameObject* ball = world.FindWithTag("Player");
        path_.heights.push_back(ball ? ball->Position().y : 0.0f);
      }
      if (ended) Finish();
    }
  } else if (mode_ == Mode::kReplaying && !checked_ && (ended || next_ == replay_.frames.size())) {
    checked_ = true;
    const GameManager3* level = GameManager3::instance.Get();
    RunEnd end = GameManager3::gameOver ? RunEnd::kGameOver : RunEnd::kLevelComplete;
    if (!ended || next_ != replay_.frames.size() || end != replay_.end || !level ||
        level->score != replay_.score) {
      std::string how = !ended ? "did not end" : end == RunEnd::kGameOver ? "ended in a game over" : "ended complete";
      Refuse(RunRefusal::kMissesEnd, "its replay " + how + " with score " + std::to_string(level ? level->score : -1) +
                                         " after " + std::to_string(next_) + " of its " +
                                         std::to_string(replay_.frames.size()) + " frames");
    }
    SetSpeed(1);
  }
  firstFrame_ = false;
}

void RunSystem::OnSceneUnload(engine::World& world) {
  // A sent run's replay offers its level: the play scene built next (its panel's retry) plays
  // it. Any other scene between them takes the offer back.
  if (mode_ == Mode::kReplaying && origin_ == ReplayOrigin::kLink) {
    challenge_ = replay_;
    challenge_->frames.clear();
  } else if (!challengeAsked_) {
    challenge_.reset();
  }
  challengeAsked_ = false;
  // A sent level completed goes on from the player's own level when theirs is further: playing
  // someone else's level never takes the player back.
  if (challengeLevel_ && world.Prefs().GetInt(prefs::kCurrentLevelIndex, 1) < ownLevel_)
    world.Prefs().SetInt(prefs::kCurrentLevelIndex, ownLevel_);
  challengeLevel_.reset();
  // An attempt left before its end is no run; a replay ends with its scene.
  mode_ = Mode::kIdle;
  ghost_ = {};
  SetSpeed(1);
}

void RunSystem::Finish() {
  mode_ = Mode::kIdle;
  recording_.end = GameManager3::gameOver ? RunEnd::kGameOver : RunEnd::kLevelComplete;
  const GameManager3* level = GameManager3::instance.Get();
  recording_.score = level ? level->score : 0;
  finished_ = recording_;
  ++finishedCount_;
  RunLibrary(world_.Prefs(), &world_.GetLog()).Keep(*finished_, path_);
  // A run is kept when it ends, as well as at the store's own saves.
  world_.Prefs().SaveRecords();
}

void RunSystem::Watch(Run run, ReplayOrigin origin) {
  pending_ = std::move(run);
  pendingOrigin_ = origin;
  challenge_.reset();
  refusal_ = RunRefusal::kNone;
  world_.LoadScene("GameScene");
}

void RunSystem::PlayLevelOf(const Run& run) {
  pending_.reset();
  challenge_ = run;
  challenge_->frames.clear();
  challengeAsked_ = true;
  world_.LoadScene("GameScene");
}

void RunSystem::LeaveReplay() {
  if (!Replaying()) return;
  switch (origin_) {
    case ReplayOrigin::kLevelComplete:
      world_.LoadScene("GameScene");
      break;
    case ReplayOrigin::kGameOver:
    case ReplayOrigin::kMenu:
    case ReplayOrigin::kLink:
      world_.LoadScene("MainScene");
      break;
  }
}

void RunSystem::ToggleSpeed() {
  if (Replaying() && !checked_) SetSpeed(speed_ == 1 ? 2 : 1);
}

void RunSystem::SetSpeed(int speed) {
  speed_ = speed;
  world_.GetTime().SetFramesPerTick(speed);
}

void RunSystem::Refuse(RunRefusal why, const std::string& detail) {
  refusal_ = why;
  world_.GetLog().Error("runs: the run cannot be played: " + detail);
}

std::optional<float> RunSystem::GhostHeight() const {
  // Asked during a frame: the frames before it have run, and the ghost shows where the best run
  // stood after as many.
  if (mode_ != Mode::kRecording || ghost_.heights.empty() || world_.Prefs().GetInt(prefs::kGhostOff, 0) != 0)
    return std::nullopt;
  return ghost_.HeightAt(static_cast<double>(played_));
}

}  // namespace helix
