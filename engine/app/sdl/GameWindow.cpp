#include "engine/app/sdl/GameWindow.h"

#include <SDL.h>

#include <thread>

#include "engine/app/sdl/PageOpener.h"
#include "engine/app/sdl/SdlResources.h"
#include "engine/core/Startup.h"
#include "engine/render/gl/Png.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// One opener for the program: the platform's hook is a plain function.
PageOpener& Pages() {
  static PageOpener pages;
  return pages;
}

bool OpenPage(const std::string& url) {
  return Pages().Open(url);
}

void CopyToClipboard(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const GameWindowOptions& options, Log& log) {
  GameWindowOptions o = options;
  if (o.playerFullScreen) o.window.fullScreen = *o.playerFullScreen;
  // The fonts' configuration and the icons are made while the window and its GL context are.
  PrewarmText(o.fontFolders, o.textLanguage);
  PrewarmIcons();
  auto window = SdlWindow::Open(o.window, log);
  if (!window) return nullptr;
  std::unique_ptr<GameWindow> game(new GameWindow());
  game->options_ = o;
  game->window_ = std::move(window);
  game->log_ = &log;
  return game;
}

GameWindow::~GameWindow() {
  Detach();
}

bool GameWindow::MakeRenderer(Log& log) {
  renderer_ = options_.fontFolders.empty()
                  ? std::make_unique<GlRenderer>(log)
                  : std::make_unique<GlRenderer>(log, DefaultTextPainter(log, options_.fontFolders));
  if (!renderer_->Init(options_.programCache)) {
    renderer_.reset();
    return false;
  }
  int samples = options_.multisample;
  if (samples < 0) samples = window_->SoftwareRenderer() ? 0 : 4;
  renderer_->SetMultisample(samples);
  return true;
}

bool GameWindow::RebuildGraphics() {
  if (!world_) return false;
  ++rebuilds_;
  // The old renderer goes first: its objects were in the old context, and in a new one their
  // names may already stand for new objects.
  renderer_.reset();
  if (!window_->RecreateContext(world_->GetLog())) return false;
  return MakeRenderer(world_->GetLog());
}

bool GameWindow::Attach(World& world) {
  Detach();
  if (!MakeRenderer(world.GetLog())) return false;
  world_ = &world;
  Platform& platform = world.GetPlatform();
  askedWidth_ = platform.Width();
  askedHeight_ = platform.Height();
  askedFullScreen_ = platform.FullScreen();
  if (options_.openUrls) platform.SetUrlOpener(&OpenPage);
  platform.SetClipboardWriter(&CopyToClipboard);
  // Escape and the mouse's back button are the window's back key, as a phone's is.
  platform.SetBackKey(true);
  world.GetResources().SetReader(&ReadThroughSdl);
  UseFrame();
  clockStarted_ = false;
  return true;
}

bool GameWindow::Attach(GameHost& host) {
  if (world_ != &host.GetWorld() && !Attach(host.GetWorld())) return false;
  host_ = &host;
  return true;
}

void GameWindow::RunFrame(const InputFrame& input, double seconds) {
  if (host_) {
    host_->Frame(input, seconds);
  } else {
    GameHost::StepWorld(*world_, input, seconds);
  }
}

void GameWindow::SaveNow() {
  if (host_) {
    host_->Save();
  } else {
    world_->Prefs().Save();
  }
}

void GameWindow::Detach() {
  host_ = nullptr;
  if (world_) {
    world_->GetPlatform().SetUrlOpener(nullptr);
    world_->GetPlatform().SetClipboardWriter(nullptr);
    world_->GetPlatform().SetBackKey(false);
    world_->GetResources().SetReader(nullptr);
  }
  renderer_.reset();
  world_ = nullptr;
}

void GameWindow::ApplyRequests(const SdlEvents::Requests& requests) {
  if (requests.quit) quit_ = true;
  if (requests.graphicsReset && world_ && !RebuildGraphics()) quit_ = true;
  if (requests.toggleFullScreen) {
    // The player's own switch counts as their choice from now on.
    bool full = !window_->FullScreen();
    options_.playerFullScreen = full;
    window_->SetFullScreen(full);
  }
  // Only the outcome matters to the game: a window minimised and restored between two frames
  // never left play.
  if (requests.pauseChanges > 0 && world_ &&
      requests.background != world_->GetPlatform().InBackground())
    world_->GetPlatform().ReportPause(requests.background);
}

void GameWindow::ApplyPlatform() {
  Platform& platform = world_->GetPlatform();
  for (const std::string& url : Pages().TakeFailed()) platform.ReportPageFailed(url);
  if (platform.Width() != askedWidth_ || platform.Height() != askedHeight_ ||
      platform.FullScreen() != askedFullScreen_) {
    askedWidth_ = platform.Width();
    askedHeight_ = platform.Height();
    askedFullScreen_ = platform.FullScreen();
    if (options_.followGameFullScreen && !options_.playerFullScreen) {
      window_->SetFullScreen(askedFullScreen_);
      if (!askedFullScreen_ && askedWidth_ > 0 && askedHeight_ > 0)
        window_->FitToDisplay(askedWidth_, askedHeight_);
    } else if (askedFullScreen_ != window_->FullScreen()) {
      // The platform keeps the request for anyone who asks; the window stays as it is.
      ++ignoredFullScreenRequests_;
    }
  }
  if (platform.NeverSleep() != neverSleep_) {
    neverSleep_ = platform.NeverSleep();
    if (neverSleep_) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
}

Letterbox GameWindow::UseFrame() {
  if (options_.safeArea) window_->SetSafeArea(options_.safeArea());
  Letterbox box = window_->Frame();
  if (world_) world_->GetSystem<UiSystem>().SetFrame(box.frame);
  return box;
}

void GameWindow::Present(Clock::time_point frameStart) {
  if (!renderer_) return;
  Letterbox box = UseFrame();
  {
    startup::Phase phase("draw");
    renderer_->Render(*world_, box.drawableWidth, box.drawableHeight, box.viewport);
  }
  {
    startup::Phase phase("swap");
    window_->Swap();
  }
  bool first = !firstPresent_;
  // What the first frame did not need is built now, a program a frame while the menu shows,
  // rather than when play first splashes, trails or goes to a lower resolution: a slow driver
  // stops a frame for tens of milliseconds over each. A renderer made again on a new context
  // warms up again.
  if (!first) renderer_->WarmUp();
  Clock::time_point done = Clock::now();
  if (first) {
    firstPresent_ = done;
    startup::FirstFrameShown();
  }
  stats_.Add(Milliseconds(done - frameStart), renderer_->Stats().drawCalls);
  if (!options_.pace) return;
  // Where swapping does not wait for the display (no vsync to be had), wait here instead.
  auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(window_->RefreshSeconds()));
  if (clockStarted_) {
    Clock::time_point due = lastFrame_ + period;
    if (done + std::chrono::microseconds(500) < due) std::this_thread::sleep_until(due);
  }
}

void GameWindow::WaitInBackground() {
  // Nothing is drawn in the background (a phone forbids it); wait for the way back.
  while (events_.InBackground() && !quit_) {
    SDL_WaitEventTimeout(nullptr, 200);
    Letterbox box = window_->Frame();
    events_.Pump(box, window_->PixelRatio(), world_->GetPlatform().HasBackKey());
    ApplyRequests(events_.TakeRequests());
  }
  clockStarted_ = false;
}

bool GameWindow::Step() {
  if (!world_ || quit_) return false;
  Clock::time_point start = Clock::now();
  Letterbox box = UseFrame();
  events_.Pump(box, window_->PixelRatio(), world_->GetPlatform().HasBackKey());
  ApplyRequests(events_.TakeRequests());
  if (quit_) return false;
  double seconds =
      clockStarted_ ? std::chrono::duration<double>(start - lastFrame_).count() : 1.0 / 60;
  lastFrame_ = start;
  clockStarted_ = true;
  if (host_) {
    // Whole game frames, each with the input frame that is next: on a display faster than 60 Hz
    // some shown frames run none (their input waits for the next), after a stall a few run.
    int due = host_->FramesDue(seconds);
    // A pause report is delivered by a frame before the game waits in the background.
    if (due == 0 && events_.InBackground()) due = 1;
    for (int i = 0; i < due; ++i) RunFrame(events_.TakeInput(), GameHost::kFrameSeconds);
  } else {
    RunFrame(events_.TakeInput(), seconds);
  }
  ApplyPlatform();
  if (world_->GetPlatform().QuitRequested()) return false;
  if (events_.InBackground()) {
    // The frame just run delivered the pause; the next one after the return delivers the resume.
    // A phone may end an application in the background without another word, so what the game
    // wrote so far is saved before waiting.
    SaveNow();
    WaitInBackground();
    // A phone may have taken the GL context while the game was away.
    if (!quit_ && !window_->ContextUsable() && !RebuildGraphics()) return false;
    return !quit_;
  }
  Present(start);
  return true;
}

bool GameWindow::Show() {
  if (!world_ || quit_) return false;
  Clock::time_point start = Clock::now();
  Letterbox box = window_->Frame();
  events_.Pump(box, window_->PixelRatio(), false, false);
  SdlEvents::Requests requests = events_.TakeRequests();
  requests.pauseChanges = 0;  // a script says itself when the game goes to the background
  ApplyRequests(requests);
  ApplyPlatform();
  Present(start);
  lastFrame_ = start;
  clockStarted_ = true;
  return !quit_;
}

bool GameWindow::Screenshot(const std::filesystem::path& file) {
  if (!world_ || !renderer_) return false;
  Letterbox box = UseFrame();
  renderer_->Render(*world_, box.drawableWidth, box.drawableHeight, box.viewport);
  std::vector<std::uint8_t> rgb = renderer_->ReadFrame(box.viewport);
  window_->Swap();
  return WritePng(file, box.viewport.width, box.viewport.height, rgb);
}

}  // namespace engine
