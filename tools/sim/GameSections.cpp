// The game's own dump sections: the sounds played, the banners and the play loop's shared state.
#include <cmath>

#include "engine/audio/Audio.h"
#include "gameplay/GameManager3.h"
#include "gameplay/HelixManager.h"
#include "tools/sim/Runner.h"

namespace sim {

namespace {

// The level and the tower may be missing from the scene, so their values fall back to an empty
// Json while the static fields are read regardless. Every key is set either way.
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
    // Rounds to three decimals: 1.23456 becomes 1235, then 1.235. Dividing as a double avoids the
    // extra digits a float quotient would show.
    for (float v : {p.x, p.y, p.z}) ball.Push(static_cast<double>(std::round(v * 1000.0f)) / 1000.0);
  }
  play.Set("ball", std::move(ball));
  return play;
}

}  // namespace

// Without an audio system, "sounds" is still set, as an empty array.
void AddGameSections(engine::World& world, Json& dump) {
  Json sounds = Json::Array();
  if (auto* audio = world.FindSystem<engine::AudioSystem>())
    for (const auto& name : audio->TakePlayed()) sounds.Push(name);
  dump.Set("sounds", std::move(sounds));
  Json banners = Json::Object();
  // Both banners get the same constants, and nothing here is read from the world.
  for (const char* which : {"top", "middle"}) {
    Json b = Json::Object();
    b.Set("shown", false);
    b.Set("loads", 0);
    banners.Set(which, std::move(b));
  }
  banners.Set("adsMobCheckingNumber", 0);
  dump.Set("banners", std::move(banners));
  // Play only reads, so it can run at any point between frames.
  dump.Set("play", Play(world));
  AddServicesSection(world, dump);
}

}  // namespace sim
