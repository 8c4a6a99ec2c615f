// "StageScene": the stage map (eight stage badges along a winding path, the current one ringed,
// the "LEVEL : " label and the two ways on) and the stage select below it.
#include <string>

#include "auxiliary/MapCtrl.h"
#include "auxiliary/StageControll.h"
#include "engine/scene/World.h"
#include "localisation/ExtraTexts.h"
#include "scenes/Ui.h"

namespace helix {

namespace {

using engine::Rect;
namespace colors = ui::colors;

const ExtraTexts::Entry kStageTexts[] = {
    {"StageTitle", "stage_map"},           {"StagePannelCaption", "stage_caption"},
    {"GameStartButtonLabel", "stage_start"}, {"Stage1Label", "stage_one"},
    {"NextStageButtonLabel", "next_stage"},  {"MenuButtonLabel", "menu"},
};

constexpr int kStages = 8;
constexpr float kBadge = 130;
constexpr float kRing = 170;  // the ring that marks the current stage
// The first stage at the bottom, the path winding up the screen. Stages are numbered as the
// counter counts them, from 0: the ringed badge, the "LEVEL : " label and both counter labels
// show the same number.
constexpr float kPathX[kStages] = {300, 540, 780, 540, 300, 540, 780, 540};
constexpr float kPathTop = 410, kPathStep = 118;

float BadgeY(int i) { return kPathTop + static_cast<float>(kStages - 1 - i) * kPathStep; }

void BuildMap(engine::World& world, engine::GameObject& canvas, MapCtrl& map) {
  // Dots between neighbouring badges draw the path; they come first so the badges cover them.
  for (int i = 0; i + 1 < kStages; ++i)
    for (int dot = 1; dot <= 2; ++dot) {
      float t = static_cast<float>(dot) / 3;
      float x = kPathX[i] + (kPathX[i + 1] - kPathX[i]) * t;
      float y = BadgeY(i) + (BadgeY(i + 1) - BadgeY(i)) * t;
      ui::Panel(world, "PathDot", &canvas, {x - 13, y - 13, 26, 26}, {1, 1, 1, 0.75f}, 13);
    }
  for (int i = 0; i < kStages; ++i) {
    float cx = kPathX[i], cy = BadgeY(i);
    std::string n = std::to_string(i);
    auto& here = ui::Panel(world, "stageMap" + n, &canvas,
                           {cx - kRing / 2, cy - kRing / 2, kRing, kRing}, colors::kAccent, kRing / 2);
    here.SetActive(false);  // MapCtrl shows the saved stage's entry
    map.stageMap.emplace_back(here);
    auto& badge = ui::Panel(world, "StageBadge" + n, &canvas,
                            {cx - kBadge / 2, cy - kBadge / 2, kBadge, kBadge}, colors::kWhite,
                            kBadge / 2);
    ui::Text(world, "StageBadgeText" + n, &badge,
             {cx - kBadge / 2, cy - kBadge / 2, kBadge, kBadge}, n, 64, colors::kInk,
             ui::kTitleWeight);
  }
}

}  // namespace

void BuildStageScene(engine::World& world) {
  auto& canvas = ui::Panel(world, "Canvas", nullptr, {0, 0, 1080, 1920}, {0.30f, 0.56f, 0.90f, 1}, 0);
  ui::ImageOf(canvas).blocksPointer = false;
  ui::Text(world, "StageTitle", &canvas, {90, 90, 900, 130}, "Stage map", 100, colors::kWhite, ui::kTitleWeight);

  auto& map = world.CreateObject("MapCtrl").AddComponent<MapCtrl>();
  map.StageNumberText = ui::Text(world, "StageNumberText", &canvas, {140, 235, 560, 110}, "LEVEL : 0", 72,
                                 colors::kWhite, ui::kCaptionWeight);
  auto& counter = ui::Panel(world, "StageCounterBadge", &canvas, {760, 225, 180, 130}, colors::kAccent, 65);
  map.playerStageText = ui::Text(world, "playerStageText", &counter, {760, 225, 180, 130}, "0", 72,
                                 colors::kWhite, ui::kTitleWeight);
  BuildMap(world, canvas, map);

  // The stage select.
  auto& select = world.CreateObject("StageControll").AddComponent<StageControll>();
  auto& panel = ui::Panel(world, "StagePannel", &canvas, {90, 1345, 900, 300}, colors::kCard, 48);
  select.StagePannel = panel;
  ui::Text(world, "StagePannelCaption", &panel, {130, 1380, 300, 90}, "Stage", 50, colors::kInk, ui::kCaptionWeight);
  select.playerStageText = ui::Text(world, "playerStageText@StagePannel", &panel, {130, 1465, 300, 130}, "0", 96,
                                    colors::kInk, ui::kTitleWeight);
  ui::Button(world, "GameStartButton", &panel, {460, 1365, 500, 120}, colors::kGood, select,
             &StageControll::GameStartButton, {.caption = "Start", .icon = "play"});
  ui::Button(world, "Stage1", &panel, {460, 1505, 500, 120}, colors::kInk, select,
             &StageControll::Stage1, {.caption = "Stage 0"});

  // The map's two ways on.
  ui::Button(world, "NextStageButton", &canvas, {70, 1700, 540, 130}, colors::kAccent, map,
             &MapCtrl::NextStageButton, {.caption = "Next stage", .icon = "play"});
  ui::Button(world, "MenuButton", &canvas, {630, 1700, 380, 130}, colors::kInk, map,
             &MapCtrl::MenuButton, {.caption = "Menu", .icon = "home"});
  PlaceExtraTexts(world, "localgameplay", kStageTexts);
}

}  // namespace helix
