#pragma once
// The sound toggle both screens carry: "SoundCheck" 0 plays, 1 is silent. SoundOnObj (the button
// that turns the sound off) stands while the sound plays, SoundOffObj while it is silent.
#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {
class AudioSource;
class World;
}  // namespace engine

namespace helix {

/// Shows the toggle for `soundCheck` and sets the master volume to match (1 playing, 0 silent);
/// any other value changes nothing.
void ShowSoundCheck(engine::World& world, std::int32_t soundCheck, const engine::ObjectRef& onObj,
                    const engine::ObjectRef& offObj);

/// The player's choice: "SoundCheck" stored and saved, the toggle shown, the music muted or
/// unmuted and started, the master volume set. Returns the new "SoundCheck".
std::int32_t ChooseSound(engine::World& world, bool silent, const engine::ObjectRef& onObj,
                         const engine::ObjectRef& offObj,
                         const engine::Handle<engine::AudioSource>& music);

}  // namespace helix
