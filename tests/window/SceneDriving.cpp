/*
 * Gives a test a fresh world holding one of the game's scenes, then presses buttons by operation
 * name and steps frames at a fixed 1/60 s. StartScene must succeed before the other two have a
 * scene to act on.
 */
#include "SceneDriving.h"

#include "WindowFixture.h"
#include "engine/services/Ads.h"
#include "engine/ui/Widgets.h"
#include "scenes/Scenes.h"

namespace testing_support {

bool StartScene(std::unique_ptr<engine::World>& world, std::string_view scene) {
  helix::ResetSharedState();
  // Assignment alone would construct the new world while the old one still lived.
  world.reset();  // one world at a time
  world = std::make_unique<engine::World>();
  world->GetLog().SetEcho(false);
  world->GetResources().SetFolder(GameResources());
  helix::RegisterScenes(*world);
  world->GetSystem<engine::AdSystem>().Local()->SetOnline(false);
  return world->LoadSceneNow(scene);
}

bool Press(engine::World& world, std::string_view operation) {
  for (engine::Button* b : world.FindAll<engine::Button>())
    if (b->Operation() == operation) {
      b->Click();
      return true;
    }
  return false;
}

void RunFrames(engine::World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60);
}

}  // namespace testing_support
