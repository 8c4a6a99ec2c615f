/*
 * Fills the host's definition with the start scene's name and RegisterScenes, uncalled here.
 */
#include "scenes/Game.h"

#include <string>

#include "scenes/Scenes.h"

namespace helix {

engine::GameDefinition Game() {
  engine::GameDefinition game;
  game.startScene = std::string(kMainScene);
  game.registerScenes = RegisterScenes;
  return game;
}

}  // namespace helix
