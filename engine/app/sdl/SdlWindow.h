#pragma once
// The game's window and its OpenGL ES 3.0 context.
#include <memory>
#include <string>

#include "engine/app/sdl/Letterbox.h"

struct SDL_Window;

namespace engine {

class Log;

struct WindowOptions {
  std::string title = "Helix Drop";
  /// Window size in points; 0 fits the portrait frame to the display's height.
  int width = 0, height = 0;
  bool fullScreen = false;
  /// Swap in step with the display; otherwise as fast as frames are made.
  bool vsync = true;
  /// Keep the window within the display; off where something else sizes it (a page's canvas,
  /// which the page's own layout sizes and SDL follows).
  bool fitToDisplay = true;
};

class SdlWindow {
 public:
  /// Opens the window with a current GLES 3.0 context (SDL's video must be initialised); null,
  /// with an error line saying why, when either cannot be had.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, Log& log);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Switches between full screen (the desktop's resolution) and a window.
  void SetFullScreen(bool fullScreen);
  /// True while the window is full screen.
  bool FullScreen() const { return fullScreen_; }
  /// Resizes the window to the largest `width` × `height` shape that fits the display.
  void FitToDisplay(int width, int height);
  /// The frame's place in the drawable as it is now.
  Letterbox Frame() const;
  /// The drawable pixels the screen keeps for itself on each side (a notch, rounded corners,
  /// the gesture bar), which the interface keeps clear of from now on; none by default.
  void SetSafeArea(const Insets& pixels) { safeArea_ = pixels; }
  /// Drawable pixels per window point (above 1 on high-density displays).
  float PixelRatio() const;
  /// Shows what was drawn.
  void Swap();
  /// True when swapping waits for the display (so the loop need not pace itself).
  bool SwapWaits() const { return swapWaits_; }
  /// Seconds between the display's refreshes (1/60 when it does not say).
  double RefreshSeconds() const;
  /// The GL renderer's name ("llvmpipe (LLVM ...)").
  const std::string& RendererName() const { return rendererName_; }
  /// True when the GL renderer draws on the CPU (llvmpipe, softpipe, SwiftShader and the like).
  bool SoftwareRenderer() const;
  /// Drops the GL context and makes a new current one, as a phone does when it takes the context
  /// away; false (with an error line) when no new one can be had. Every GL object of the old
  /// context is gone afterwards.
  bool RecreateContext(Log& log);
  /// True while the context is current and not lost.
  bool ContextUsable() const;

  /// SDL's window, for calls this class does not wrap.
  SDL_Window* Handle() const { return window_; }

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullScreen_ = false;
  bool swapWaits_ = false;
  int swapInterval_ = 0;
  std::string rendererName_;
  Insets safeArea_;
};

}  // namespace engine
