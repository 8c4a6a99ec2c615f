#include "scenes/Sounds.h"

#include <map>
#include <string>

#include "gameplay/AudioManager.h"

namespace helix {

engine::AudioClip LoadClip(engine::World& world, const char* file, const char* name) {
  // Every load of a scene places a registry; the clips are immutable, so each file is read and
  // decoded once per resource folder rather than on every retry. A clip that is missing or
  // damaged is remembered as such too: its error line is said once, not at every scene load.
  static std::map<std::string, engine::AudioClip> decoded;
  std::string key = (world.GetResources().Folder() / file).string() + '\n' + name;
  if (auto it = decoded.find(key); it != decoded.end()) return it->second;
  engine::AudioClip clip;
  if (auto bytes = world.GetResources().LoadBytes(file))
    clip = engine::DecodeWav(*bytes, name, world.GetLog()).value_or(nullptr);
  decoded.emplace(std::move(key), clip);
  return clip;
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

engine::AudioSource& PlaceMusic(engine::World& world, const char* name) {
  auto& music = world.CreateObject(name).AddComponent<engine::AudioSource>();
  music.clip = LoadClip(world, "sounds/music.wav", "music");
  music.loop = true;
  music.volume = 0.35f;
  music.playOnCreate = true;
  return music;
}

}  // namespace helix
