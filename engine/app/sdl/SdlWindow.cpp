#include "engine/app/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/app/sdl/SanitizerSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Startup.h"
#include "engine/input/Input.h"
#include "engine/render/gl/GlHeaders.h"

namespace engine {

namespace {

// The display area free for a window (without panels and docks), or a phone-like guess.
SDL_Rect UsableBounds(SDL_Window* window) {
  SDL_Rect r{0, 0, 1080, 1920};
  int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetDisplayUsableBounds(std::max(display, 0), &r) != 0)
    SDL_GetDisplayBounds(std::max(display, 0), &r);
  return r;
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// A drawable past what GL can render into (or the display was not known) would fail at the
// first frame buffer: shrink the window to the largest size GL takes, keeping its shape.
void FitToGlLimits(SDL_Window* window, Log& log) {
  GLint viewport[2] = {0, 0};
  GLint renderbuffer = 0;
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  int limitWidth = std::min(viewport[0], renderbuffer);
  int limitHeight = std::min(viewport[1], renderbuffer);
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  SDL_GetWindowSize(window, &ww, &wh);
  if (limitWidth <= 0 || limitHeight <= 0 || (pw <= limitWidth && ph <= limitHeight)) return;
  int fitWidth = 0, fitHeight = 0;
  FitPortrait(pw, ph, limitWidth, limitHeight, fitWidth, fitHeight);
  // Window points per drawable pixel (below 1 on high-density screens).
  double scale = pw > 0 ? static_cast<double>(ww) / pw : 1.0;
  SDL_SetWindowSize(window, std::max(1, static_cast<int>(fitWidth * scale)),
                    std::max(1, static_cast<int>(fitHeight * scale)));
  log.Error("window: " + SizeText(pw, ph) + " pixels is more than OpenGL can draw (" +
            SizeText(limitWidth, limitHeight) + "); drawing " + SizeText(fitWidth, fitHeight));
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, Log& log) {
  startup::Phase phase("window and GL context");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  std::unique_ptr<SdlWindow> w(new SdlWindow());
  int width = options.width, height = options.height;
  if (width <= 0 || height <= 0) {
    // A portrait window as tall as the display allows, at most the reference size.
    SDL_Rect usable = UsableBounds(nullptr);
    FitPortrait(static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight), usable.w,
                usable.h * 9 / 10, width, height);
  } else if (options.fitToDisplay) {
    // A size asked for outright may still exceed the display: such a window costs gigabytes of
    // frame buffers for pixels nobody can see. It is fitted, its shape kept, and said so.
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0 &&
        (width > bounds.w || height > bounds.h)) {
      int fitWidth = 0, fitHeight = 0;
      FitPortrait(width, height, bounds.w, bounds.h, fitWidth, fitHeight);
      log.Error("window: " + SizeText(width, height) + " is larger than the display (" +
                SizeText(bounds.w, bounds.h) + "); opening " + SizeText(fitWidth, fitHeight));
      width = fitWidth;
      height = fitHeight;
    }
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_) {
    log.Error(std::string("window: cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  if (options.fullScreen) w->SetFullScreen(true);
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    log.Error(std::string("window: no OpenGL ES 3.0 context: ") + SDL_GetError());
    // The driver is loaded all the same; kept, the sanitizers can still read what it holds.
    PinGraphicsLibraries();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  PinGraphicsLibraries();
  FitToGlLimits(w->window_, log);
  // Adaptive sync first (late frames tear instead of stalling), then plain sync.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) == 0) {
    w->swapInterval_ = -1;
  } else if (options.vsync && SDL_GL_SetSwapInterval(1) == 0) {
    w->swapInterval_ = 1;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  w->swapWaits_ = w->swapInterval_ != 0;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  w->rendererName_ = name ? name : "unknown";
  log.Info(std::string("window: ") + (version ? version : "OpenGL ES") + " on " + w->rendererName_ +
           " (" + SDL_GetCurrentVideoDriver() + "), " + std::to_string(width) + "x" +
           std::to_string(height) + (w->swapWaits_ ? ", vsync" : ""));
  return w;
}

bool SdlWindow::RecreateContext(Log& log) {
  SDL_GL_MakeCurrent(window_, nullptr);
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    log.Error(std::string("window: no new OpenGL ES 3.0 context: ") + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(swapInterval_);
  log.Info("window: a new OpenGL ES context");
  return true;
}

bool SdlWindow::ContextUsable() const {
  if (!context_ || SDL_GL_GetCurrentContext() != context_) return false;
  // GL_CONTEXT_LOST (GLES 3.2, and robustness extensions before it) once the GPU dropped it.
  constexpr GLenum kContextLost = 0x0507;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    if (e == kContextLost) return false;
  return true;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::SetFullScreen(bool fullScreen) {
  if (fullScreen == fullScreen_) return;
  if (fullScreen) {
    // Covering the display first makes full screen hold even where no window manager carries
    // out the request (a bare X server), which would leave the window small while SDL reports
    // it display-sized.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) == 0) {
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) fullScreen_ = true;
    return;
  }
  if (SDL_SetWindowFullscreen(window_, 0) != 0) return;
  fullScreen_ = false;
  FitToDisplay(static_cast<int>(kReferenceWidth), static_cast<int>(kReferenceHeight));
}

void SdlWindow::FitToDisplay(int width, int height) {
  if (fullScreen_) return;
  SDL_Rect usable = UsableBounds(window_);
  int w = 0, h = 0;
  FitPortrait(width, height, usable.w, usable.h * 9 / 10, w, h);
  SDL_SetWindowSize(window_, w, h);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

Letterbox SdlWindow::Frame() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return Letterbox::Fit(w, h, safeArea_);
}

float SdlWindow::PixelRatio() const {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  return ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
}

void SdlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}

bool SdlWindow::SoftwareRenderer() const {
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "swrast", "Software"})
    if (rendererName_.find(name) != std::string::npos) return true;
  return false;
}

double SdlWindow::RefreshSeconds() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60;
}

}  // namespace engine
