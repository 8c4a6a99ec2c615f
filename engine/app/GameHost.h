#pragma once
// The game host: the one place that makes a world for play. It starts the game's class-wide
// state afresh, makes the world with its services set up, opens the preference store, registers
// the game's scenes and loads the start scene; it runs one frame from an input frame and a time
// step; and it saves the store when the drivers say the game goes to the background or ends in
// an orderly way.
//
// The drivers are thin: the window (GameWindow) and the page (WebGame) turn events into input
// frames and draw what the host's world shows; the scenario runner feeds it a script. None of
// them makes a world or saves the store by itself.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace engine {

class World;

/// What the host needs to know of a game.
struct GameDefinition {
  /// The scene a launch loads unless it is told another.
  std::string startScene;
  /// Registers every scene of the game with the world.
  std::function<void(World&)> registerScenes;
};

/// How one launch of the game is set up.
struct GameHostOptions {
  std::string scene;                ///< start scene; empty: the game's own
  std::string prefsFile;            ///< preference store file; empty: a store in memory only
  std::filesystem::path resources;  ///< resource folder; empty: the one beside the executable
  std::filesystem::path logFile;    ///< the engine log also goes here; empty: no file
  std::uint64_t seed = 1;           ///< the shared generator's seed
  std::string lang = "en";          ///< the system language the game is told
  RuntimePlatform platform = RuntimePlatform::kDesktop;  ///< what the platform test reports
  LogEcho echo = LogEcho::kAll;  ///< which engine log lines also go to standard error
  bool reduceMotion = false;     ///< the player asks for less motion (see engine/ui/MotionSystem.h)
  /// Called once the world is made and the store opened, before the scenes are registered and
  /// the start scene loads (drivers install their backends here); empty: nothing.
  std::function<void(World&)> prepareWorld;
};

class GameHost {
 public:
  /// The longest frame handed to the world, in seconds: a stall (a dragged window, a debugger, a
  /// hidden page) must not turn into one giant step.
  static constexpr double kMaxFrameSeconds = 0.1;
  /// The game's frame: the window and the page run the world in frames of exactly this long
  /// (FramesDue), as the scenario runner does, so that the same input plays the same frames on
  /// every machine and a recorded run plays back exactly.
  static constexpr double kFrameSeconds = 1.0 / 60;
  /// A real frame this close to a whole number of game frames counts as that many: the display's
  /// own rate wobbles (59.94 Hz, a late vsync) without costing or adding a game frame.
  static constexpr double kSnapSeconds = 0.002;

  GameHost(GameDefinition game, GameHostOptions options);
  /// Destroys the world without saving: an orderly end calls End() first.
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  /// Launches the game: a running one is ended first (End()) and its world destroyed, the
  /// class-wide state starts afresh (every reset registered with RegisterLaunchReset()), a new
  /// world is made with the engine's systems and the start scene loaded. False when
  /// the game has no scene named StartScene() (the world is made, with nothing in it).
  bool Start();
  /// Runs one frame: `input` is the frame's input and `seconds` the real time it stands for
  /// (clamped to 0 .. kMaxFrameSeconds). A replay played fast asks for more world frames than
  /// one (Time::FramesPerTick): they follow at once, each of `seconds`, with the same pointer and
  /// no new travel or back key. Nothing happens before Start().
  void Frame(const InputFrame& input, double seconds);
  /// The fixed-frame clock of the drivers that run in real time: how many frames of
  /// kFrameSeconds are due after `realSeconds` more of it (one per shown frame at 60 Hz, none now
  /// and then on a faster display, more to catch up after a stall, kMaxFrameSeconds' worth at
  /// most). The driver then runs Frame(input, kFrameSeconds) that many times, each with the next
  /// input frame.
  int FramesDue(double realSeconds);
  /// One frame of any world, host or not (tests and benchmarks drive worlds of their own): the
  /// input, then the world's frame of `seconds` clamped to 0 .. kMaxFrameSeconds.
  static void StepWorld(World& world, const InputFrame& input, double seconds);
  /// Saves what the game wrote to the store so far, as a phone may end an application in the
  /// background without another word.
  void Save();
  /// Ends the run the orderly way (the window closed, the game quit, a signal, the script's
  /// end): the store saves what the game wrote in memory. Twice is harmless; Start() launches
  /// again.
  void End();

  /// True between Start() and End().
  bool Running() const { return running_; }
  /// The world of the launch; Start() must have made one. Valid until the next Start() or the
  /// host's end.
  World& GetWorld() { return *world_; }
  /// True once a world has been made.
  bool HasWorld() const { return world_ != nullptr; }
  /// The scene a launch begins with: the one asked for, else the game's own.
  const std::string& StartScene() const;
  /// Makes later launches begin with `scene` (empty: the game's own), as a player starting the
  /// game again with --scene would.
  void SetStartScene(std::string scene) { options_.scene = std::move(scene); }
  const GameHostOptions& Options() const { return options_; }
  const GameDefinition& Game() const { return game_; }

 private:
  GameDefinition game_;
  GameHostOptions options_;
  std::unique_ptr<World> world_;
  bool running_ = false;
  double clock_ = 0;  // real seconds not yet run as game frames
};

}  // namespace engine
