#pragma once
// The named sound registry: the game's short sound effects, played by name. One registry serves
// the whole run; a later one (a play scene loaded again) removes itself.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

namespace helix {

/// One entry of the registry, set in the scene.
struct Sound {
  std::string name;
  engine::AudioClip clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  /// The entry's own voice, made by the registry at start.
  engine::Handle<engine::AudioSource> source;
};

class AudioManager : public engine::ComponentOf<AudioManager> {
 public:
  /// The registered registry, set by the first one to start; never cleared.
  static engine::Handle<AudioManager> instance;

  std::vector<Sound> sounds;

  void OnStart() override;
  /// Starts the first entry named `sound` (restarting it if it sounds already); an unknown name
  /// plays nothing.
  void Play(std::string_view sound);
};

}  // namespace helix
