#pragma once
// Scripted play: the script language's steps carried out on a launched game, and the dump that
// reads it back. The headless runner (helix-sim), the windowed game's `--script` and the page's
// dump hook all go through it; none of them runs a frame of its own.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "automation/Json.h"
#include "automation/Script.h"
#include "engine/app/GameHost.h"
#include "engine/input/Input.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace sim {

enum class BotMode { kOff, kWin, kLose };

/// Exit statuses of scripted play.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;    ///< the game could not start
inline constexpr int kExitBadScript = 2;  ///< a bad script or a step that cannot be carried out

struct PlayerOptions {
  std::string program = "helix-sim";  ///< the name that starts every error message
  /// Called after every frame the player runs (the windowed game draws it and takes window
  /// events here); empty: nothing.
  std::function<void(engine::World&)> afterFrame;
  /// True when the run should end after the frame in progress (a signal came); empty: never.
  std::function<bool()> stopRequested;
};

class ScriptPlayer {
 public:
  /// Plays on `host`, which must have been started and must outlive the player.
  ScriptPlayer(engine::GameHost& host, PlayerOptions options, std::ostream& out, std::ostream& err);

  /// Runs every step, then ends the run the orderly way (GameHost::End); returns an exit status.
  /// When the game quits, one last dump is printed and the remaining steps are skipped.
  int Run(const std::vector<Step>& steps);
  /// Carries out one step; false (with a message naming its line) when it cannot be done.
  bool Execute(const Step& step);
  /// Operations whose first shown button a `press` step would tap now (shown, interactable, not
  /// covered), in creation order.
  std::vector<std::string> PressableOperations();
  /// The state as the `dump` step prints it.
  Json Dump();
  /// Runs one frame of 1/60 s with `input` (the bot may add to it); none once the run is ending
  /// (the game asked to quit, or a stop was requested).
  void RunFrame(engine::InputFrame input);
  /// True once the game has asked to quit or a stop was requested: no more frames run.
  bool Stopping() const;
  /// Forgets what the script set up (autoplay, tilt), as a new launch of the game begins.
  void Forget();

  engine::World& GetWorld() { return host_.GetWorld(); }
  engine::GameHost& Host() { return host_; }
  const PlayerOptions& Options() const { return options_; }

 private:
  bool Tap(float x, float y);
  engine::Button* FirstBound(const std::string& operation, bool shownFirst);
  /// The button a press of `operation` would tap, or nullptr with the reason in `why`.
  engine::Button* FindPressable(const std::string& operation, std::string& why);
  engine::InputFrame Idle() const;

  engine::GameHost& host_;
  PlayerOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  engine::Vec3 tilt_;
  float pointerX_ = 540, pointerY_ = 960;
  BotMode bot_ = BotMode::kOff;
};

/// The state of `world` as one dump: frame, scene, time scale, objects by name, preferences,
/// the log since the last dump, the device, and the game's own sections.
Json DumpWorld(engine::World& world);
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
