/*
 * Keeps the two toggle objects and the master volume in step with the sound setting.
 * ShowSoundCheck applies a value without storing it; ChooseSound stores the new choice first, then
 * applies it to the music source as well.
 */
#include "screens/SoundToggle.h"

#include "engine/audio/Audio.h"
#include "engine/scene/World.h"
#include "game/Panels.h"
#include "game/PrefKeys.h"
#include "screens/ScreenSetUp.h"

namespace helix {

void ShowSoundCheck(engine::World& world, std::int32_t soundCheck, const engine::ObjectRef& onObj,
                    const engine::ObjectRef& offObj) {
  // A value such as 2 leaves before anything is touched, so toggle and volume stay as they were.
  if (soundCheck != 0 && soundCheck != 1) return;
  bool silent = soundCheck == 1;
  Show(onObj, !silent);
  Show(offObj, silent);
  SetMasterVolume(world, silent ? 0 : 1);
}

std::int32_t ChooseSound(engine::World& world, bool silent, const engine::ObjectRef& onObj,
                         const engine::ObjectRef& offObj,
                         const engine::Handle<engine::AudioSource>& music) {
  std::int32_t soundCheck = silent ? 1 : 0;
  world.Prefs().SetInt(prefs::kSoundCheck, soundCheck);
  world.Prefs().Save();
  Show(onObj, !silent);
  Show(offObj, silent);
  // The music starts under the old master volume; setting the new one last carries it along.
  if (engine::AudioSource* source = music.Get()) {
    source->mute = silent;
    // Silencing only mutes; the source is not stopped here.
    if (!silent) source->Play();
  }
  SetMasterVolume(world, silent ? 0 : 1);
  return soundCheck;
}

}  // namespace helix
