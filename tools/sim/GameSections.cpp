// The game's own dump sections and the autoplay bot. They read the game's shared state; until
// the play loop and the platform services are in, they report the empty state.
#include "engine/audio/Audio.h"
#include "tools/sim/Runner.h"

namespace sim {

void AddGameSections(engine::World& world, Json& dump) {
  Json sounds = Json::Array();
  if (auto* audio = world.FindSystem<engine::AudioSystem>())
    for (const auto& name : audio->TakePlayed()) sounds.Push(name);
  dump.Set("sounds", std::move(sounds));
  Json banners = Json::Object();
  for (const char* which : {"top", "middle"}) {
    Json b = Json::Object();
    b.Set("shown", false);
    b.Set("loads", 0);
    banners.Set(which, std::move(b));
  }
  banners.Set("adsMobCheckingNumber", 0);
  dump.Set("banners", std::move(banners));
  dump.Set("play", Json());
}

bool BotAvailable() { return false; }

bool DriveBot(BotMode /*mode*/, engine::World& /*world*/, engine::InputFrame& /*input*/) {
  return false;
}

}  // namespace sim
