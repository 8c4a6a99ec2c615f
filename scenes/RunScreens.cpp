// The interface of recorded runs: built here for the play scene and the menu alike.
#include "scenes/RunScreens.h"

#include <string>

#include "engine/scene/World.h"
#include "runs/MenuRuns.h"
#include "runs/ReplayScreen.h"
#include "runs/RunRefusalCard.h"
#include "scenes/Ui.h"

namespace helix {

namespace colors = ui::colors;

void BuildReplayHud(engine::World& world, engine::GameObject& canvas, ReplayScreen& replay) {
  auto& speed = ui::Button(world, "ReplaySpeed", &canvas, {0, 0, 1080, 1920}, {0, 0, 0, 0}, replay,
                           &ReplayScreen::ReplaySpeed);
  ui::ImageOf(speed.Object()).cornerRadius = 0;
  speed.Object().SetActive(false);
  replay.speedSwitch = speed.Object();
  auto& hud = world.CreateObject("ReplayHud", &canvas);
  // Low on the screen, clear of the ball and the score.
  auto& badge = ui::Panel(world, "ReplayBadge", &hud, {270, 1700, 540, 96}, colors::kAccent, 48);
  replay.replayBadgeText = ui::Text(world, "ReplayBadgeText", &badge, {330, 1700, 420, 96}, "Replay", 46,
                                    colors::kWhite, ui::kCaptionWeight);
  replay.replaySpeedText = ui::Text(world, "ReplaySpeedText", &badge, {700, 1700, 100, 96}, "", 42,
                                    colors::kWhite, ui::kTitleWeight);
  auto& leave = ui::Button(world, "LeaveReplay", &hud, {895, 195, 145, 145}, colors::kCalm, replay,
                           &ReplayScreen::LeaveReplay, {.icon = "close"});
  // On a taller screen the way out keeps the pause button's place in the HUD at the top, and the
  // badge its place near the bottom.
  ui::AnchorTo(leave.Object(), engine::Anchor::kTop);
  ui::AnchorTo(badge, engine::Anchor::kBottom);
  hud.SetActive(false);
  replay.replayHud = hud;
}

engine::GameObject& BuildRunButtons(engine::World& world, engine::GameObject& panel, std::string_view suffix,
                                    float top, ReplayScreen& replay) {
  // Two rows of the panel's width, so that the longer translations keep to one line beside the
  // icon.
  auto& group = world.CreateObject("RunButtons" + std::string(suffix), &panel);
  auto& watch = ui::Button(world, "WatchRun" + std::string(suffix), &group, {190, top, 700, 120}, colors::kBlue,
                           replay, &ReplayScreen::WatchRun,
                           {.caption = "Watch", .icon = "play", .captionName = "WatchRunText" + std::string(suffix),
                            .operation = "WatchRun"});
  auto& send = ui::Button(world, "ShareRun" + std::string(suffix), &group, {190, top + 135, 700, 120},
                          colors::kCalm, replay, &ReplayScreen::ShareRun,
                          {.caption = "Share run", .icon = "share",
                           .captionName = "ShareRunText" + std::string(suffix), .operation = "ShareRun"});
  watch.keepsPressFromPlay = true;
  send.keepsPressFromPlay = true;
  group.SetActive(false);
  return group;
}

void BuildRunRefusal(engine::World& world, engine::GameObject& canvas) {
  auto& card = world.CreateObject("RunRefusalCard").AddComponent<RunRefusalCard>();
  auto& refusal = ui::Confirmation(world, "RunRefusalPannel", canvas);
  ui::ImageOf(ui::Panel(world, "RunRefusalBadge", &refusal, {475, 770, 130, 130}, colors::kBad, 65)).icon = "close";
  const char* texts[][2] = {
      {"RunDamagedText", "This run cannot be played: it is damaged."},
      {"RunOtherVersionText", "This run was made with another version of the game."},
      {"RunMissesEndText", "This run does not play back the way it was recorded."},
  };
  for (std::size_t i = 0; i < card.texts.size(); ++i) {
    auto& text = ui::Text(world, texts[i][0], &refusal, {190, 920, 700, 230}, texts[i][1], 50, colors::kInk,
                          ui::kCaptionWeight);
    text.wrap = true;
    card.texts[i] = text.Object();
  }
  ui::Button(world, "RefusalOk", &refusal, {365, 1170, 350, 130}, colors::kGood, card, &RunRefusalCard::RefusalOk,
             {.icon = "check"});
  refusal.SetActive(false);
  card.panel = refusal;
}

void BuildMenuRuns(engine::World& world, engine::GameObject& canvas, MenuRuns& runs) {
  // The best score itself plays the best run: its half of the score card is the button, with a
  // play mark beside the caption (hidden, with the button, while no best run is kept).
  auto& watch = ui::Button(world, "WatchBestRun", &canvas, {110, 372, 430, 244}, {0, 0, 0, 0}, runs,
                           &MenuRuns::WatchBestRun);
  ui::ImageOf(watch.Object()).cornerRadius = 0;
  auto& mark = ui::Panel(world, "WatchBestRunMark", &watch.Object(), {122, 384, 56, 56}, colors::kBlue, 28);
  ui::ImageOf(mark).icon = "play";
  ui::ImageOf(mark).blocksPointer = false;
  // With the score card it stands by, at the top on a taller screen.
  ui::AnchorTo(watch.Object(), engine::Anchor::kTop);
  watch.Object().SetActive(false);
  runs.watchBest = watch.Object();
}

void BuildGhostSwitch(engine::World& world, engine::GameObject& panel, engine::Rect rect, ReplayScreen& replay) {
  // One button; its caption says which way the ghost is.
  auto& ghost = ui::Button(world, "GhostSwitch", &panel, rect, colors::kSoft, replay, &ReplayScreen::GhostSwitch,
                           {.icon = "star"});
  replay.ghostOnText = ui::Caption(world, "GhostOnText", ghost.Object(), rect, "Ghost on", true, colors::kInk).Object();
  replay.ghostOffText =
      ui::Caption(world, "GhostOffText", ghost.Object(), rect, "Ghost off", true, colors::kInk).Object();
}

}  // namespace helix
