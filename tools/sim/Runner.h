#pragma once
// The headless scenario runner: the real scenes with null backends, driven by a script. It
// launches the game on a host of its own and plays the script through a ScriptPlayer; it can
// also relaunch the game after a quit and play the monkey.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "automation/ScriptPlayer.h"
#include "engine/app/GameHost.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"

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
  /// preference file, if any, is closed and reopened), in `scene` when one is given (and at
  /// every later launch). False when it cannot start again.
  bool Relaunch(const std::string& scene = {});

  /// The state as the `dump` step prints it.
  Json Dump();
  engine::World& GetWorld() { return host_.GetWorld(); }
  /// Runs one frame of 1/60 s with `input` (the bot may add to it); none once the run is ending
  /// (the game asked to quit, or RequestStop()).
  void RunFrame(engine::InputFrame input);
  /// True once the game has asked to quit or a stop was requested: no more frames run.
  bool Stopping() const;

 private:
  RunnerOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  engine::GameHost host_;
  ScriptPlayer player_;
};

/// Asks every runner to end its run after the frame in progress, the orderly way (Finish()).
/// Safe to call from a signal handler.
void RequestStop();

}  // namespace sim
