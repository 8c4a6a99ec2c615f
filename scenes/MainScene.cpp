// "MainScene": the main menu. For now its title, the stored scores and the start button; the
// rest of the menu (sound, help, pages, languages, services) joins it later.
#include "engine/scene/World.h"
#include "scenes/Banners.h"
#include "scenes/Sounds.h"
#include "scenes/Ui.h"
#include "screens/MainManager.h"

namespace helix {

void BuildMainScene(engine::World& world) {
  namespace colors = ui::colors;
  PlaceAudioManager(world);
  PlaceAdBanners(world);
  auto& menu = world.CreateObject("MainManager").AddComponent<MainManager>();
  auto& canvas = ui::Panel(world, "Canvas", nullptr, {0, 0, 1080, 1920}, {0.36f, 0.62f, 0.93f, 1}, 0);
  ui::ImageOf(canvas).blocksPointer = false;
  ui::Text(world, "TitleText", &canvas, {90, 330, 900, 200}, "HELIX DROP", 130, colors::kWhite);
  ui::Panel(world, "ScoreCard", &canvas, {190, 640, 700, 330}, {1, 1, 1, 0.9f}, 48);
  ui::Text(world, "BestCaption", &canvas, {190, 670, 350, 80}, "BEST", 48);
  ui::Text(world, "ScoreCaption", &canvas, {540, 670, 350, 80}, "LAST", 48);
  menu.BestScoreText = ui::Text(world, "BestScoreText", &canvas, {190, 750, 350, 170}, "0", 120);
  menu.ScoreText = ui::Text(world, "ScoreText", &canvas, {540, 750, 350, 170}, "0", 120);
  ui::Button(world, "GameStart", &canvas, {240, 1180, 600, 200}, colors::kAccent, menu,
             &MainManager::GameStart, "PLAY", "play");
}

}  // namespace helix
