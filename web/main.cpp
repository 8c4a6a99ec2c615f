// The page's program: the game on the page's canvas, one frame per browser frame. The page
// (index.html with pre.js) has mounted the browser's storage at /prefs and loaded it before
// main runs; the resources and fonts are preloaded at /resources and /fonts.
//
// Arguments come from the page's address: ?lang=CODE&seed=N&scene=NAME.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "automation/ScriptPlayer.h"
#include "engine/app/GameHost.h"
#include "engine/app/sdl/SdlSession.h"
#include "engine/app/web/WebGame.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/MotionSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "runs/RunCode.h"
#include "runs/RunSystem.h"
#include "scenes/Game.h"

namespace {

struct Page {
  engine::SdlSession sdl;
  std::unique_ptr<engine::WebGame> game;
  std::unique_ptr<engine::GameHost> host;
  std::string dump;
  bool sound = false;
};

// The page lives until the tab closes: nothing here is ever destroyed.
Page* page = nullptr;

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
/// The game as the script language's `dump` step shows it now, as one JSON line; valid until the
/// next call.
EMSCRIPTEN_KEEPALIVE const char* HelixWebDump() {
  if (!page || !page->host || !page->host->HasWorld()) return "null";
  page->dump = sim::DumpWorld(page->host->GetWorld()).Dump();
  return page->dump.c_str();
}
/// The centre of the first shown button bound to `operation`, in the frame's reference pixels, as "x y"
/// ("" when there is none); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* HelixWebButtonCentre(const char* operation) {
  static std::string text;
  text.clear();
  if (!page || !page->host || !page->host->HasWorld()) return text.c_str();
  for (engine::GameObject* o : page->host->GetWorld().Objects()) {
    if (o->IsRemoved() || o->IsTemplate() || !o->ActiveInHierarchy()) continue;
    for (const auto& c : o->Components()) {
      auto* b = dynamic_cast<engine::Button*>(c.get());
      if (!b || b->Operation() != operation) continue;
      engine::Rect at = page->host->GetWorld().GetSystem<engine::UiSystem>().Placed(*b);
      text = std::to_string(at.CenterX()) + " " + std::to_string(at.CenterY());
      return text.c_str();
    }
  }
  return text.c_str();
}
/// Where the game stands in the canvas, as one JSON object: the canvas's drawable pixels, the
/// frame in them (x and y from the top left), its size in reference pixels and its safe area's
/// margins (left, top, right, bottom) in them, and the share of the canvas's pixels the 3D scene
/// is drawn at (dynamic resolution); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* HelixWebPage() {
  static std::string text;
  if (!page || !page->game) return "null";
  const engine::Letterbox& box = page->game->LastFrame();
  const engine::FrameViewport& v = box.viewport;
  int top = box.drawableHeight - v.y - v.height;
  const engine::ScreenFrame& f = box.frame;
  auto number = [](float x) { return std::to_string(static_cast<double>(x)); };
  text = "{\"canvas\":[" + std::to_string(box.drawableWidth) + "," + std::to_string(box.drawableHeight) +
         "],\"frame\":[" + std::to_string(v.x) + "," + std::to_string(top) + "," + std::to_string(v.width) +
         "," + std::to_string(v.height) + "],\"reference\":[" + number(f.width) + "," + number(f.height) +
         "],\"safe\":[" + number(f.safe.left) + "," + number(f.safe.top) + "," + number(f.safe.right) + "," +
         number(f.safe.bottom) + "],\"sceneScale\":" + number(page->game->SceneScale()) + "}";
  return text.c_str();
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
  page = new Page();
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
