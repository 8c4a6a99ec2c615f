#pragma once
// The windowed game: the window, its events and the renderer around a world, frame by frame.
//
// Interactive play runs Step() until it says stop: events become the frame's input and pause
// reports, the game host runs a frame of the real time passed, the result is drawn and presented
// in step with the display. A script-driven run instead calls Show() after each frame it ran
// itself. Platform requests (never sleep, web pages) are carried out here. The game's own
// full-screen request is carried out only where the game owns the screen (a phone); on a
// desktop the window keeps the mode it opened in, and only the player switches it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/GameHost.h"
#include "engine/app/sdl/FrameStats.h"
#include "engine/app/sdl/SdlEvents.h"
#include "engine/app/sdl/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

class GameHost;
class World;

struct GameWindowOptions {
  WindowOptions window;
  /// The player's full-screen choice (--fullscreen / --windowed); unset: the mode of `window`.
  std::optional<bool> playerFullScreen;
  /// Carry out the game's full-screen request unless the player chose (a phone); off: the
  /// request is only recorded (a desktop window never changes mode under the player).
  bool followGameFullScreen = false;
  /// Wait for the display between frames (interactive play); off: frames as fast as they come.
  bool pace = true;
  /// Web pages the game asks for really open (off for scripted runs).
  bool openUrls = true;
  /// Samples per pixel for smooth edges; below 0: 4 on a GPU, none on a software renderer (which
  /// would pay for every sample).
  int multisample = -1;
  /// Where the screen keeps drawable pixels for itself (a phone's display cutout), asked before
  /// every frame; empty: nowhere.
  std::function<Insets()> safeArea;
  /// Folders holding the only fonts to draw text with; empty: the system's fonts.
  std::vector<std::filesystem::path> fontFolders;
  /// The language the first screen's labels are most likely in: their faces are matched while
  /// the window opens.
  std::string textLanguage;
  /// Folder keeping the linked GL programs between runs, where the driver allows; empty: none.
  std::filesystem::path programCache;
};

class GameWindow {
 public:
  /// The longest frame handed to the world, in seconds: a stall (a dragged window, a debugger)
  /// must not turn into one giant step.
  static constexpr double kMaxFrameSeconds = GameHost::kMaxFrameSeconds;

  /// Opens the window (SDL must be started); null, with an error line, when it cannot.
  static std::unique_ptr<GameWindow> Open(const GameWindowOptions& options, Log& log);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Starts drawing `world` (its log takes the renderer's lines); false when the renderer cannot
  /// work in this context. The world must outlive Detach(). Step() then runs the world's frames
  /// itself (a world without a host: tests, the benchmarks' own scenes).
  bool Attach(World& world);
  /// Starts drawing the host's world (the renderer is kept when it draws that world already),
  /// and Step() runs its frames through the host; false as Attach(World&). The host must outlive
  /// Detach().
  bool Attach(GameHost& host);
  /// Stops drawing the world and frees the renderer; call before the world goes.
  void Detach();

  /// One frame of interactive play; false once the game should end (closed, quit asked). Going
  /// to the background saves the preference store (through the host, when there is one).
  bool Step();
  /// Draws and presents the world after a frame someone else ran; false once the player closed
  /// the window. The player's pointer is not passed on.
  bool Show();
  /// Draws the world once more and writes the logical frame, at its size on screen, as a PNG.
  bool Screenshot(const std::filesystem::path& file);

  /// Builds every GPU resource again on a new GL context (the old one taken away, as a phone may
  /// do while the game is in the background); the world is untouched. False (logged) when no
  /// context or renderer can be had, after which nothing is drawn.
  bool RebuildGraphics();
  /// How many times the graphics were rebuilt.
  int GraphicsRebuilds() const { return rebuilds_; }

  /// Frame times (making and presenting, not waiting) and draw calls so far.
  const FrameStats& Stats() const { return stats_; }
  /// The same, to clear between measurements.
  FrameStats& Stats() { return stats_; }
  /// When the first frame was presented (unset before it).
  std::optional<std::chrono::steady_clock::time_point> FirstPresent() const {
    return firstPresent_;
  }
  /// How many full-screen requests of the game were recorded but not carried out.
  int IgnoredFullScreenRequests() const { return ignoredFullScreenRequests_; }
  /// The window itself.
  SdlWindow& Window() { return *window_; }
  /// The renderer while a world is attached, else nullptr.
  GlRenderer* Renderer() { return renderer_.get(); }

 private:
  GameWindow() = default;
  void ApplyRequests(const SdlEvents::Requests& requests);
  void ApplyPlatform();
  // The frame the world's interface stands in, from the window as it is now.
  Letterbox UseFrame();
  void Present(std::chrono::steady_clock::time_point frameStart);
  void WaitInBackground();
  bool MakeRenderer(Log& log);
  void RunFrame(const InputFrame& input, double seconds);
  void SaveNow();

  GameWindowOptions options_;
  std::unique_ptr<SdlWindow> window_;
  SdlEvents events_;
  std::unique_ptr<GlRenderer> renderer_;
  World* world_ = nullptr;
  GameHost* host_ = nullptr;
  Log* log_ = nullptr;
  FrameStats stats_;
  std::optional<std::chrono::steady_clock::time_point> firstPresent_;
  std::chrono::steady_clock::time_point lastFrame_;
  bool clockStarted_ = false;
  bool quit_ = false;
  // What the game last asked of the screen, to notice a new request.
  int askedWidth_ = 0, askedHeight_ = 0;
  bool askedFullScreen_ = false;
  bool neverSleep_ = false;
  int rebuilds_ = 0;
  int ignoredFullScreenRequests_ = 0;
};

}  // namespace engine
