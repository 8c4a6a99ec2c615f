// helix: the game in a window, what players run; on Android, the game as SDL's main library.
// It links nothing of the scripted play: scripted runs and screenshots are helix-dev's.
#include <SDL_main.h>  // on Android, SDL's Java side starts the game through this main

#include "app/WindowGame.h"

int main(int argc, char** argv) {
  return helix::app::RunWindowGame(argc, argv, nullptr);
}
