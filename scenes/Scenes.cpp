#include "scenes/Scenes.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"

namespace helix {

namespace {

// Placeholders until the menu and the play scene are built: a titled backdrop each, so that the
// runner and the tests have a real scene to load and dump.
void BuildPlaceholder(engine::World& world, std::string_view title) {
  auto& canvas = world.CreateObject("Canvas");
  auto& background = canvas.AddComponent<engine::Image>();
  background.rect = {0, 0, 1080, 1920};
  background.color = {0.96f, 0.95f, 0.92f, 1};
  background.cornerRadius = 0;
  background.blocksPointer = false;
  auto& titleObj = world.CreateObject("TitleText", &canvas);
  auto& label = titleObj.AddComponent<engine::Label>();
  label.rect = {90, 300, 900, 160};
  label.fontSize = 96;
  label.SetText(title);
}

}  // namespace

void RegisterScenes(engine::World& world) {
  world.RegisterScene(std::string(kMainScene), 0,
                      [](engine::World& w) { BuildPlaceholder(w, "Helix Drop"); });
  world.RegisterScene(std::string(kGameScene), 1,
                      [](engine::World& w) { BuildPlaceholder(w, "Level 1"); });
}

}  // namespace helix
