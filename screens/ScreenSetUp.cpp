/*
 * Passes volume changes to the world's audio system and reports back-key releases only where the
 * platform has that key.
 */
#include "screens/ScreenSetUp.h"

#include "engine/audio/Audio.h"

namespace helix {

void SetMasterVolume(engine::World& world, float volume) {
  world.GetSystem<engine::AudioSystem>().SetMasterVolume(volume);
}

bool AndroidBackReleased(engine::World& world) {
  return world.GetPlatform().HasBackKey() && world.GetInput().BackReleased();
}

}  // namespace helix
