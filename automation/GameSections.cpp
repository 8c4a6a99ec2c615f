// The game's own dump sections: the sounds played, the banners and the play loop's shared state.
#include <cmath>

#include "automation/ScriptPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/scene/World.h"
#include "engine/services/Ads.h"
#include "gameplay/GameManager3.h"
#include "gameplay/HelixManager.h"
#include "services/AdmobTop.h"
#include "services/AdsMiddle.h"

namespace sim {

namespace {

Json Play(engine::World& world) {
  Json play = Json::Object();
  const helix::GameManager3* level = helix::GameManager3::instance.Get();
  const helix::HelixManager* tower = world.FindFirst<helix::HelixManager>();
  play.Set("currentLevelIndex", helix::GameManager3::currentLevelIndex);
  play.Set("gameOver", helix::GameManager3::gameOver);
  play.Set("levelCompleted", helix::GameManager3::levelCompleted);
  play.Set("score", level ? Json(level->score) : Json());
  play.Set("numberOfPassedRings", level ? Json(level->numberOfPassedRings) : Json());
  play.Set("numberOfRings", tower ? Json(tower->numberOfRings) : Json());
  Json ball;
  if (const engine::GameObject* b = world.FindWithTag("Player")) {
    engine::Vec3 p = b->Position();
    ball = Json::Array();
    for (float v : {p.x, p.y, p.z}) ball.Push(static_cast<double>(std::round(v * 1000.0f)) / 1000.0);
  }
  play.Set("ball", std::move(ball));
  return play;
}

Json Banner(const engine::LocalAdSdk* ads, engine::AdViewHandle view) {
  const engine::LocalAdSdk::View* v = ads ? ads->Find(view) : nullptr;
  Json b = Json::Object();
  b.Set("shown", ads != nullptr && ads->OnScreen(view));
  b.Set("loads", v ? v->loads : 0);
  return b;
}

// What the player sees of the two banners (on screen: shown and holding an ad), the loads each
// view was asked for, and the swap state of the kept top-banner component.
Json Banners(engine::World& world) {
  const engine::AdSystem* system = world.FindSystem<engine::AdSystem>();
  const engine::LocalAdSdk* ads = system ? system->Local() : nullptr;
  const helix::AdmobTop* top = helix::AdmobTop::Instance.Get();
  const helix::AdsMiddle* middle = helix::AdsMiddle::Instance.Get();
  Json banners = Json::Object();
  banners.Set("top", Banner(ads, top ? top->banner : 0));
  banners.Set("middle", Banner(ads, middle ? middle->Middlebanner : 0));
  banners.Set("adsMobCheckingNumber", top ? Json(top->adsMobCheckingNumber) : Json());
  return banners;
}

}  // namespace

void AddGameSections(engine::World& world, Json& dump) {
  Json sounds = Json::Array();
  if (auto* audio = world.FindSystem<engine::AudioSystem>())
    for (const auto& name : audio->TakePlayed()) sounds.Push(name);
  dump.Set("sounds", std::move(sounds));
  dump.Set("banners", Banners(world));
  dump.Set("play", Play(world));
  AddServicesSection(world, dump);
}

}  // namespace sim
