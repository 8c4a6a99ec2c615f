// Temporary: the play scene's builder joins once rigid bodies are in the engine.
#include "engine/scene/World.h"
#include "scenes/Sounds.h"

namespace helix {
void BuildGameScene(engine::World& world) { PlaceAudioManager(world); }
}  // namespace helix
