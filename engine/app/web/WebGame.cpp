#include "engine/app/web/WebGame.h"

#include <SDL.h>
#include <emscripten.h>

#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/MotionSystem.h"

// The page's side (web/pre.js puts these on Module): the browser's storage, the wake lock, the
// share sheet, new tabs and the reload.
// clang-format off
EM_JS(void, HelixWebStore, (), {
  Module.helixStorePrefs();
});
EM_JS(void, HelixWebWakeLock, (int on), {
  Module.helixWakeLock(!!on);
});
EM_JS(int, HelixWebOpenPage, (const char* url), {
  return Module.helixOpenPage(UTF8ToString(url)) ? 1 : 0;
});
EM_JS(void, HelixWebShare, (const char* text), {
  Module.helixShare(UTF8ToString(text));
});
EM_JS(void, HelixWebReload, (), {
  Module.helixReload();
});
EM_JS(int, HelixWebSoftwareGl, (), {
  // Chromium hides the GL renderer's name behind "WebKit WebGL" but still tells it on asking;
  // other browsers name it outright (and would warn of the asking).
  var gl = typeof GLctx !== 'undefined' ? GLctx : null;
  if (!gl) return 0;
  var name = String(gl.getParameter(gl.RENDERER));
  if (name === 'WebKit WebGL') {
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    if (info) name = String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL));
  }
  return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});
EM_JS(int, HelixWebCanVibrate, (), {
  return Module.helixCanVibrate() ? 1 : 0;
});
EM_JS(void, HelixWebVibrate, (int milliseconds), {
  Module.helixVibrate(milliseconds);
});
EM_JS(int, HelixWebPrefersReducedMotion, (), {
  return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
// clang-format on

namespace engine {

namespace {

double NowSeconds() {
  return emscripten_get_now() / 1000.0;
}

bool OpenPage(const std::string& url) {
  return HelixWebOpenPage(url.c_str()) != 0;
}

void Share(const std::string& text) {
  HelixWebShare(text.c_str());
}

void Vibrate(void* /*context*/, int milliseconds) {
  HelixWebVibrate(milliseconds);
}

}  // namespace

std::unique_ptr<WebGame> WebGame::Open(int width, int height, Log& log) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  // The browser paces the frames; the page's layout sizes the canvas, SDL follows it.
  options.vsync = false;
  options.fitToDisplay = false;
  auto window = SdlWindow::Open(options, log);
  if (!window) return nullptr;
  std::unique_ptr<WebGame> game(new WebGame());
  game->window_ = std::move(window);
  game->log_ = &log;
  return game;
}

WebGame::~WebGame() {
  Detach();
}

bool WebGame::Attach(GameHost& host) {
  Detach();
  World& world = host.GetWorld();
  renderer_ = std::make_unique<GlRenderer>(world.GetLog());
  if (!renderer_->Init()) {
    renderer_.reset();
    return false;
  }
  // A phone's GPU pays little for smooth edges; a software WebGL would pay for every sample.
  renderer_->SetMultisample(window_->SoftwareRenderer() || HelixWebSoftwareGl() ? 0 : 4);
  host_ = &host;
  world_ = &world;
  world.GetPlatform().SetUrlOpener(&OpenPage);
  // The share sheet where the browser has one, else the clipboard (the game shows its notice).
  world.GetPlatform().SetClipboardWriter(&Share);
  world.GetPlatform().SetBackKey(true);
  if (HelixWebCanVibrate()) world.GetPlatform().SetVibrator(&Vibrate, nullptr);
  stored_ = world.Prefs().Saved();
  world.GetSystem<UiSystem>().SetFrame(window_->Frame().frame);
  storedWrites_ = world.Prefs().WriteCount();
  // The player's wish for less motion, as the system states it (the page reports changes).
  world.GetSystem<MotionSystem>().SetReduced(HelixWebPrefersReducedMotion() != 0);
  return true;
}

void WebGame::Detach() {
  if (world_) {
    world_->GetPlatform().SetUrlOpener(nullptr);
    world_->GetPlatform().SetClipboardWriter(nullptr);
    world_->GetPlatform().SetBackKey(false);
    world_->GetPlatform().SetVibrator(nullptr, nullptr);
  }
  renderer_.reset();
  world_ = nullptr;
  host_ = nullptr;
}

void WebGame::KeepPrefsStored(double now) {
  // Every save reaches the browser's storage: a save made while a store is under way, or one
  // whose store failed, is stored by a later try; none is dropped.
  if (!world_ || syncInFlight_) return;
  const PrefStore::Values& saved = world_->Prefs().Saved();
  // A save of the records alone leaves the values as they were: the store's count of writes
  // tells that the file changed.
  std::uint64_t writes = world_->Prefs().WriteCount();
  bool changed = !stored_ || saved != *stored_ || writes != storedWrites_;
  if (!changed && !syncFailed_) return;
  if (syncFailed_ && now < retryAt_) return;
  syncing_ = saved;
  syncingWrites_ = writes;
  syncInFlight_ = true;
  HelixWebStore();
}

void WebGame::SyncDone(bool ok) {
  syncInFlight_ = false;
  if (ok) {
    stored_ = syncing_;
    storedWrites_ = syncingWrites_;
    syncFailed_ = false;
  } else {
    if (!syncFailed_ && log_) log_->Error("web: the preferences could not be stored; trying again");
    syncFailed_ = true;
    retryAt_ = NowSeconds() + kSyncRetrySeconds;
  }
  if (reloading_ && !syncFailed_ && world_ && stored_ == world_->Prefs().Saved() &&
      storedWrites_ == world_->Prefs().WriteCount())
    HelixWebReload();
}

void WebGame::ApplyPlatform() {
  Platform& platform = world_->GetPlatform();
  if (platform.NeverSleep() != neverSleep_) {
    neverSleep_ = platform.NeverSleep();
    HelixWebWakeLock(neverSleep_ ? 1 : 0);
  }
}

void WebGame::HideReport() {
  if (!world_ || hidden_) return;
  hidden_ = true;
  world_->GetPlatform().ReportPause(true);
  host_->Save();
  KeepPrefsStored(NowSeconds());
}

void WebGame::ShowReport() {
  if (!world_ || !hidden_) return;
  hidden_ = false;
  world_->GetPlatform().ReportPause(false);
  // The time spent hidden is not play time.
  lastFrame_.reset();
  if (neverSleep_) HelixWebWakeLock(1);
}

void WebGame::BackReport() {
  // As SDL's own back key, so that it reaches the game the way a phone's does.
  SDL_Event event{};
  event.type = SDL_KEYUP;
  event.key.keysym.sym = SDLK_AC_BACK;
  event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&event);
}

bool WebGame::Step() {
  if (!world_) return false;
  double start = NowSeconds();
  if (reloading_) {
    KeepPrefsStored(start);
    return false;
  }
  float ratio = window_->PixelRatio();
  window_->SetSafeArea({safeArea_.left * ratio, safeArea_.top * ratio, safeArea_.right * ratio,
                        safeArea_.bottom * ratio});
  Letterbox box = window_->Frame();
  box_ = box;
  world_->GetSystem<UiSystem>().SetFrame(box.frame);
  // The page reports hiding and showing itself; SDL's own window events for them are not used.
  events_.Pump(box, window_->PixelRatio(), world_->GetPlatform().HasBackKey());
  events_.TakeRequests();
  double seconds = lastFrame_ ? start - *lastFrame_ : GameHost::kFrameSeconds;
  if (lastFrame_) sceneScale_.AddFrame(seconds * 1000.0);
  lastFrame_ = start;
  // Whole game frames, as the desktop window runs them: a phone's 90 or 120 Hz display runs one
  // now and then none, the input waiting for the frame that takes it.
  int due = host_->FramesDue(seconds);
  for (int i = 0; i < due; ++i) host_->Frame(events_.TakeInput(), GameHost::kFrameSeconds);
  ApplyPlatform();
  if (world_->GetPlatform().QuitRequested()) {
    // A page cannot close itself: the game starts afresh, as a phone app restarted would (a new
    // language takes effect so), once what it saved is stored.
    host_->End();
    reloading_ = true;
    KeepPrefsStored(start);
    if (!syncInFlight_) HelixWebReload();
    return false;
  }
  if (due == 0) {
    // Nothing moved: the page keeps showing the last frame drawn.
    KeepPrefsStored(start);
    return true;
  }
  renderer_->SetSceneScale(sceneScale_.Scale());
  renderer_->Render(*world_, box.drawableWidth, box.drawableHeight, box.viewport);
  window_->Swap();
  ++framesShown_;
  // What the first frame did not need is built now, a program a frame while the menu shows,
  // rather than when play first splashes, trails or goes to a lower resolution: a software
  // driver stops a frame for tens of milliseconds over each.
  if (framesShown_ > 1) renderer_->WarmUp();
  stats_.Add((NowSeconds() - start) * 1000.0, renderer_->Stats().drawCalls);
  KeepPrefsStored(start);
  return true;
}

}  // namespace engine
