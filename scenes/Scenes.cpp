#include "scenes/Scenes.h"

#include <string>

#include "engine/scene/World.h"
#include "auxiliary/MapCtrl.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameManager3.h"
#include "localisation/LayoutDirection.h"
#include "screens/GameManager.h"
#include "services/AdmobTop.h"
#include "services/AdsMiddle.h"

namespace helix {

void BuildMainScene(engine::World& world);
void BuildGameScene(engine::World& world);
void BuildStageScene(engine::World& world);
void BuildTiltScene(engine::World& world);

void RegisterScenes(engine::World& world) {
  // Every scene reads in the display language's direction.
  const auto withDirection = [](void (*build)(engine::World&)) {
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
  GameManager3::ResetShared();
  AudioManager::instance.Reset();
  GameManager::instace.Reset();
  AdmobTop::Instance.Reset();
  AdsMiddle::Instance.Reset();
  MapCtrl::instance.Reset();
}

}  // namespace helix
