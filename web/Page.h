#pragma once
// The page's program as its exported functions see it: one Page, made by main before the game
// starts and kept until the tab closes. main.cpp holds the page players get; TestHooks.cpp adds
// what only the test build of the page exports (the dump, a button's centre, the frame's place).
#include <memory>

#include "engine/app/GameHost.h"
#include "engine/app/sdl/SdlSession.h"
#include "engine/app/web/WebGame.h"

namespace helix::web {

struct Page {
  engine::SdlSession sdl;
  std::unique_ptr<engine::WebGame> game;
  std::unique_ptr<engine::GameHost> host;
  bool sound = false;  ///< the sound device was opened (at the first touch)
};

/// The page, or null before main made it; never destroyed.
extern Page* page;

}  // namespace helix::web
