/*
 * Registers four scenes by name and build index, each builder wrapped so that the layout direction
 * is placed once the scene's objects exist.
 */
#include "scenes/Scenes.h"

#include <string>

#include "engine/core/LaunchResets.h"
#include "engine/scene/World.h"
#include "localisation/LayoutDirection.h"

namespace helix {

void BuildMainScene(engine::World& world);
void BuildGameScene(engine::World& world);
void BuildStageScene(engine::World& world);
void BuildTiltScene(engine::World& world);

void RegisterScenes(engine::World& world) {
  // Every scene reads in the display language's direction.
  const auto withDirection = [](void (*build)(engine::World&)) {
    // Captures the builder pointer by value: the returned function outlives this call, so a
    // reference to the parameter would dangle when the scene is built.
    return [build](engine::World& w) {
      build(w);
      PlaceLayoutDirection(w);
    };
  };
  world.RegisterScene(std::string(kMainScene), 0, withDirection(BuildMainScene));
  world.RegisterScene(std::string(kGameScene), 1, withDirection(BuildGameScene));
  world.RegisterScene(std::string(kStageScene), 2, withDirection(BuildStageScene));
  world.RegisterScene(std::string(kTiltScene), 3, withDirection(BuildTiltScene));
}

void ResetSharedState() {
  engine::RunLaunchResets();
}

}  // namespace helix
