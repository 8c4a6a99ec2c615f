#pragma once
// The sound registry as both scenes place it, with the game's four effects.
#include "engine/audio/Audio.h"
#include "engine/scene/World.h"

namespace helix {

/// Loads a packaged clip ("sounds/bounce.wav"); null (with an error line, once per resource
/// folder) when it cannot.
engine::AudioClip LoadClip(engine::World& world, const char* file, const char* name);
/// Places the sound registry object "AudioManager" with "bounce", "game over", "win level" and
/// "whoosh".
void PlaceAudioManager(engine::World& world);
/// Places an object `name` with the screens' soft music loop, playing from its creation.
engine::AudioSource& PlaceMusic(engine::World& world, const char* name);

}  // namespace helix
