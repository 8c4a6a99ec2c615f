#include "scenes/Sounds.h"

#include "gameplay/AudioManager.h"

namespace helix {

engine::AudioClip LoadClip(engine::World& world, const char* file, const char* name) {
  auto bytes = world.GetResources().LoadBytes(file);
  if (!bytes) return nullptr;
  auto clip = engine::DecodeWav(*bytes, name, world.GetLog());
  return clip ? *clip : nullptr;
}

void PlaceAudioManager(engine::World& world) {
  auto& registry = world.CreateObject("AudioManager").AddComponent<AudioManager>();
  struct Entry {
    const char* name;
    const char* file;
    float volume, pitch;
  } entries[] = {
      {"bounce", "sounds/bounce.wav", 0.55f, 1},
      {"game over", "sounds/game_over.wav", 0.8f, 1},
      {"win level", "sounds/win_level.wav", 0.8f, 1},
      {"whoosh", "sounds/whoosh.wav", 0.45f, 1},
  };
  for (const Entry& e : entries)
    registry.sounds.push_back({e.name, LoadClip(world, e.file, e.name), e.volume, e.pitch, false, {}});
}

}  // namespace helix
