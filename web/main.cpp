// The page's program: the game on the page's canvas, one frame per browser frame. The page
// (index.html with pre.js) has mounted the browser's storage at /prefs and loaded it before
// main runs; the resources and fonts are preloaded at /resources and /fonts.
//
// Arguments come from the page's address: ?lang=CODE&seed=N&scene=NAME.
//
// This is the page players get: it links nothing of the scripted play. The test build of the
// page adds TestHooks.cpp (the dump and the other hooks the page test reads).
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/MotionSystem.h"
#include "runs/RunCode.h"
#include "runs/RunSystem.h"
#include "scenes/Game.h"
#include "web/Page.h"

namespace helix::web {

// The page lives until the tab closes: nothing here is ever destroyed.
Page* page = nullptr;

}  // namespace helix::web

namespace {

using helix::web::page;

void Frame() {
  if (page && page->game) page->game->Step();
}

}  // namespace

extern "C" {

/// The page went out of sight (visibilitychange, pagehide).
EMSCRIPTEN_KEEPALIVE void HelixWebHidden() {
  if (page && page->game) page->game->HideReport();
}
/// The system's wish for less motion changed (1: reduce).
EMSCRIPTEN_KEEPALIVE void HelixWebReducedMotion(int reduce) {
  if (page && page->host && page->host->HasWorld())
    page->host->GetWorld().GetSystem<engine::MotionSystem>().SetReduced(reduce != 0);
}
/// The page is in sight again.
EMSCRIPTEN_KEEPALIVE void HelixWebShown() {
  if (page && page->game) page->game->ShowReport();
}
/// The page's safe area, in CSS pixels on each side (env(safe-area-inset-*)).
EMSCRIPTEN_KEEPALIVE void HelixWebSafeArea(double left, double top, double right, double bottom) {
  if (page && page->game)
    page->game->SetSafeArea({static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                             static_cast<float>(bottom)});
}
/// The browser's back button or the phone's back gesture.
EMSCRIPTEN_KEEPALIVE void HelixWebBack() {
  if (page && page->game) page->game->BackReport();
}
/// The player touched the page for the first time: the browser allows sound from now on, so the
/// sound device is opened (before this it would only warn that it may not start).
EMSCRIPTEN_KEEPALIVE void HelixWebSoundAllowed() {
  if (!page || !page->host || !page->host->HasWorld() || page->sound) return;
  page->sound = true;
  engine::World& world = page->host->GetWorld();
  world.GetSystem<engine::AudioSystem>().SetBackend(engine::MakeAudioBackend(world));
}
/// Storing the preference file ended (1: stored).
EMSCRIPTEN_KEEPALIVE void HelixWebSyncDone(int ok) {
  if (page && page->game) page->game->SyncDone(ok != 0);
}
/// Frames drawn so far.
EMSCRIPTEN_KEEPALIVE double HelixWebFrames() {
  return page && page->game ? static_cast<double>(page->game->FramesShown()) : 0.0;
}
/// The median milliseconds of making and presenting a frame so far.
EMSCRIPTEN_KEEPALIVE double HelixWebFrameMedianMs() {
  return page && page->game ? page->game->Stats().Median() : 0.0;
}
}

int main(int argc, char** argv) {
  page = new helix::web::Page();
  if (!page->sdl.Ok()) {
    std::cerr << "helix: cannot start the display: " << page->sdl.Error() << "\n";
    return 1;
  }
  engine::GameHostOptions run;
  run.resources = "/resources";
  run.prefsFile = "/prefs/prefs.sqlite";
  run.lang = "en";
  run.seed = engine::Random::ClockSeed();
  int width = 540, height = 960;
  std::string runText;  // the page was opened at a run (#run=...)
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i], value = argv[i + 1];
    if (key == "--lang") run.lang = engine::Platform::LanguageFromLocale(value);
    if (key == "--seed") run.seed = std::stoull(value);
    if (key == "--scene") run.scene = value;
    if (key == "--width") width = std::stoi(value);
    if (key == "--height") height = std::stoi(value);
    if (key == "--run") runText = value;
  }
  bool failed = false;
  // The page is a driver over the host: the host is made first, so that the page attaches to
  // it as soon as its world is there (before the start scene loads).
  run.prepareWorld = [&](engine::World& world) {
    // The sound device opens at the first touch (HelixWebSoundAllowed); until then the game
    // keeps time with the silent backend.
    page->game = engine::WebGame::Open(width, height, world.GetLog());
    failed = !page->game || !page->game->Attach(*page->host);
  };
  page->host = std::make_unique<engine::GameHost>(helix::Game(), std::move(run));
  if (!page->host->Start() || failed) {
    std::cerr << "helix: the game could not start (see the log)\n";
    return 1;
  }
  if (!runText.empty()) {
    // A sent run plays back at once; one that cannot be played is refused on the menu's card.
    engine::World& world = page->host->GetWorld();
    helix::RunReading reading = helix::RunFromText(runText);
    if (reading.run) {
      helix::RunSystem::Of(world).Watch(std::move(*reading.run), helix::ReplayOrigin::kLink);
    } else {
      helix::RunSystem::Of(world).Refuse(reading.refusal, reading.detail);
    }
  }
  emscripten_set_main_loop(&Frame, 0, 1);
  return 0;
}
