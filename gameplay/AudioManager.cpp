#include "gameplay/AudioManager.h"

#include "engine/core/LaunchResets.h"
#include "engine/scene/World.h"

namespace helix {

engine::Handle<AudioManager> AudioManager::instance;

// Every launch of the game starts with this as a new process has it.
namespace {
[[maybe_unused]] const bool kResetsAtLaunch =
    engine::RegisterLaunchReset("AudioManager::instance", [] { AudioManager::instance.Reset(); });
}  // namespace

void AudioManager::OnStart() {
  engine::World& world = GetWorld();
  if (instance) {
    world.Remove(Object());
  } else {
    instance = *this;
    world.KeepAcrossLoads(Object());
  }
  // A registry that removed itself still has working voices until its object goes.
  for (Sound& s : sounds) {
    auto& source = Object().AddComponent<engine::AudioSource>();
    source.clip = s.clip;
    source.volume = s.volume;
    source.pitch = s.pitch;
    source.loop = s.loop;
    s.source = source;
  }
}

void AudioManager::Play(std::string_view sound) {
  for (Sound& s : sounds) {
    if (s.name != sound) continue;
    if (engine::AudioSource* source = s.source.Get()) source->Play();
    return;
  }
}

}  // namespace helix
