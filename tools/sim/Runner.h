#pragma once
// The headless scenario runner: the real scenes with null backends, driven by a script.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"
#include "tools/sim/Json.h"
#include "tools/sim/Script.h"

namespace engine {
class Button;
}

namespace sim {

struct RunnerOptions {
  std::string scene;      ///< start scene; empty: the game's own start ("MainScene")
  std::string prefsFile;  ///< preference store file; empty: a store in memory only
  std::string resources;  ///< resource folder; empty: the one beside the executable
  std::uint64_t seed = 1;
  std::string lang = "en";
  engine::RuntimePlatform platform = engine::RuntimePlatform::kDesktop;
  bool echoLog = true;    ///< engine log lines also go to standard error
  std::string program = "helix-sim";  ///< the name that starts every error message
  bool echoErrors = false;  ///< with echoLog off, error lines still go to standard error
  /// The player asks for less motion (see engine/ui/MotionSystem.h); the dumps are the same.
  bool reduceMotion = false;
  /// Registers the scenes to run; empty: the game's own.
  std::function<void(engine::World&)> registerScenes;
  /// Called once the world is made, before the start scene loads (the windowed game installs its
  /// backends here); empty: nothing.
  std::function<void(engine::World&)> prepareWorld;
  /// Called after every frame the runner runs (the windowed game draws it and takes window
  /// events here); empty: nothing.
  std::function<void(engine::World&)> afterFrame;
};

enum class BotMode { kOff, kWin, kLose };

/// Exit statuses of the runner.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;    ///< the game could not start
inline constexpr int kExitBadScript = 2;  ///< a bad script or a step that cannot be carried out
/// Monkey steps between two of its dumps.
inline constexpr int kMonkeyDumpSteps = 200;

class Runner {
 public:
  Runner(RunnerOptions options, std::ostream& out, std::ostream& err);
  ~Runner();

  /// Builds the world and loads the start scene. False (with a message on `err`) on failure.
  bool Start();
  /// Runs every step, then Finish(); returns an exit status. When the game quits, one last dump
  /// is printed and the remaining steps are skipped.
  int Run(const std::vector<Step>& steps);
  /// Ends the run the orderly way: the preference store saves what the game wrote in memory, as
  /// an application does when it quits. Run() calls it; a caller that runs frames itself calls it
  /// when it stops. Twice is harmless.
  void Finish();
  /// Carries out one step; false (with a message naming its line) when it cannot be done.
  bool Execute(const Step& step);

  /// Operations whose first shown button a `press` step would tap now (shown, interactable, not
  /// covered), in creation order.
  std::vector<std::string> PressableOperations();
  /// Runs the monkey: `frames` frames of seeded random steps (see Monkey.cpp); returns an exit
  /// status. Each step goes to the engine log as "monkey: STEP", and a dump is printed every
  /// kMonkeyDumpSteps steps and at the end.
  int RunMonkey(std::uint64_t monkeySeed, long long frames);

  /// Ends the running game as a quit would and starts it again with the same options (the
  /// preference file, if any, is closed and reopened). False when it cannot start again.
  bool Relaunch();

  /// The state as the `dump` step prints it.
  Json Dump();
  engine::World& GetWorld() { return *world_; }
  /// Runs one frame of 1/60 s with `input` (the bot may add to it); none once the run is ending
  /// (the game asked to quit, or RequestStop()).
  void RunFrame(engine::InputFrame input);
  /// True once the game has asked to quit or a stop was requested: no more frames run.
  bool Stopping() const;

 private:
  bool Tap(float x, float y);
  engine::Button* FirstBound(const std::string& operation, bool shownFirst) const;
  /// The button a press of `operation` would tap, or nullptr with the reason in `why`.
  engine::Button* FindPressable(const std::string& operation, std::string& why);
  engine::InputFrame Idle() const;

  RunnerOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<engine::World> world_;
  engine::Vec3 tilt_;
  float pointerX_ = 540, pointerY_ = 960;
  BotMode bot_ = BotMode::kOff;
  bool finished_ = false;
};

/// Asks every runner to end its run after the frame in progress, the orderly way (Finish()).
/// Safe to call from a signal handler.
void RequestStop();

/// Fills the dump sections that belong to the game (sounds, banners, play, services).
void AddGameSections(engine::World& world, Json& dump);
/// Fills the dump's games-services section: signed in, the player, unlocked achievements and
/// the service screen that is open.
void AddServicesSection(engine::World& world, Json& dump);
/// Lets the autoplay bot steer one frame. False when no bot is built for `mode`.
bool DriveBot(BotMode mode, engine::World& world, engine::InputFrame& input);
/// True when the build has an autoplay bot.
bool BotAvailable();

}  // namespace sim
