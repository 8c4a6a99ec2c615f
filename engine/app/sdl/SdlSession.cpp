#include "engine/app/sdl/SdlSession.h"

#include <SDL.h>

#include "engine/app/sdl/SanitizerSupport.h"
#include "engine/core/Startup.h"

namespace engine {

SdlSession::SdlSession() {
  startup::Phase phase("sdl");
  // The back key reaches the game instead of closing the activity; the game stays portrait; a
  // click that focuses the window also counts as a click.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "Helix Drop");
  // On a phone the loop keeps running while the activity is paused (drawing nothing), so the
  // move to the background reaches the game at once and the store is saved before the system
  // may end the process.
  SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
  PinGraphicsLibraries();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return;
  }
  // Without a display SDL falls back to drawing off screen, where a game would run unseen until
  // killed; that is only wanted when asked for by name.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(wanted && driver == wanted)) {
    error_ = "no display to open a window on (SDL_VIDEODRIVER=" + driver + " draws without one)";
    return;
  }
  // Without sensors there is simply no tilt.
  SDL_InitSubSystem(SDL_INIT_SENSOR);
  ok_ = true;
}

SdlSession::~SdlSession() {
  SDL_Quit();
}

}  // namespace engine
