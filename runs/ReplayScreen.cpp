#include "runs/ReplayScreen.h"

#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/Panels.h"
#include "game/PrefKeys.h"
#include "game/Settings.h"
#include "gameplay/GameManager3.h"
#include "runs/RunCode.h"
#include "runs/RunSystem.h"
#include "services/AndroidShare.h"

namespace helix {

std::string RunLink(const std::string& runText) {
  return std::string(settings::kRunPageUrl) + "#run=" + runText;
}

const Run* ReplayScreen::CurrentRun() const {
  RunSystem& runs = RunSystem::Of(GetWorld());
  return runs.Replaying() ? runs.ReplayedRun() : runs.FinishedRun();
}

void ReplayScreen::OnFrame() {
  engine::World& world = GetWorld();
  RunSystem& runs = RunSystem::Of(world);
  bool replaying = runs.Replaying();
  Show(replayHud, replaying);
  Show(pauseButton, !replaying);
  Show(speedSwitch, replaying && !runs.ReplayOver());
  bool haveRun = CurrentRun() != nullptr;
  Show(runButtons, haveRun);
  Show(runButtonsDone, haveRun);
  bool ghostOff = world.Prefs().GetInt(prefs::kGhostOff, 0) != 0;
  Show(ghostOnText, !ghostOff);
  Show(ghostOffText, ghostOff);
  if (auto* speed = replaySpeedText.Get()) speed->SetText(runs.Speed() == 2 ? "2\u00d7" : "");

  // A replayed level complete ends on its panel: a tap there (not on a button) goes where leaving
  // the replay goes, as a tap on it does after a real attempt.
  const engine::Input& input = world.GetInput();
  if (replaying && runs.ReplayOver() && runs.Refusal() == RunRefusal::kNone && GameManager3::levelCompleted &&
      input.InterfacePressBegan()) {
    auto* hit = dynamic_cast<engine::Button*>(
        world.GetSystem<engine::UiSystem>().HitTest(input.PointerX(), input.PointerY()));
    if (!hit) {
      if (runs.Origin() == ReplayOrigin::kLink) {
        runs.PlayLevelOf(*runs.ReplayedRun());
      } else {
        runs.LeaveReplay();
      }
    }
  }
}

void ReplayScreen::WatchRun() {
  engine::World& world = GetWorld();
  RunSystem& runs = RunSystem::Of(world);
  if (runs.Replaying()) {
    runs.Watch(*runs.ReplayedRun(), runs.Origin());
    return;
  }
  const Run* run = runs.FinishedRun();
  if (!run) return;
  if (GameManager3::levelCompleted && !GameManager3::gameOver) {
    // Watching leaves the completed level as the tap on its panel would: the next level is the
    // one to play once the replay is over.
    world.Prefs().SetInt(prefs::kCurrentLevelIndex, NextLevelIndex(GameManager3::currentLevelIndex));
    runs.Watch(*run, ReplayOrigin::kLevelComplete);
  } else {
    runs.Watch(*run, ReplayOrigin::kGameOver);
  }
}

void ReplayScreen::ShareRun() {
  const Run* run = CurrentRun();
  if (!run) return;
  std::string text = RunToText(*run);
  if (text.empty()) return;
  if (AndroidShare* s = share.Get()) s->ShareText(RunLink(text));
}

void ReplayScreen::LeaveReplay() { RunSystem::Of(GetWorld()).LeaveReplay(); }

void ReplayScreen::ReplaySpeed() { RunSystem::Of(GetWorld()).ToggleSpeed(); }

void ReplayScreen::GhostSwitch() {
  engine::PrefStore& store = GetWorld().Prefs();
  store.SetInt(prefs::kGhostOff, store.GetInt(prefs::kGhostOff, 0) != 0 ? 0 : 1);
  store.Save();
  OnFrame();
}

}  // namespace helix
