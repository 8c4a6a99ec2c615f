#include "engine/app/sdl/WindowMode.h"

namespace engine {

bool StartsFullScreen(const WindowModeChoice& choice) {
  if (choice.playerFullScreen) return *choice.playerFullScreen;
  // Someone who names a size wants to see the frame at that size, and a script's screenshots
  // must not depend on the display it happens to run on.
  if (choice.sizeGiven || choice.scripted) return false;
  return true;
}

}  // namespace engine
