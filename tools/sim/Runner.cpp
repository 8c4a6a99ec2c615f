#include "tools/sim/Runner.h"

#include <csignal>

#include "scenes/Game.h"

namespace sim {

namespace {

// Set from a signal handler: only a lock-free flag may be touched there.
volatile std::sig_atomic_t stopRequested = 0;

engine::GameHost MakeHost(const RunnerOptions& o) {
  engine::GameDefinition game = helix::Game();
  if (o.registerScenes) game.registerScenes = o.registerScenes;
  engine::GameHostOptions host;
  host.scene = o.scene;
  host.prefsFile = o.prefsFile;
  host.resources = o.resources;
  host.seed = o.seed;
  host.lang = o.lang;
  host.platform = o.platform;
  host.echo = o.echoLog      ? engine::LogEcho::kAll
              : o.echoErrors ? engine::LogEcho::kErrors
                             : engine::LogEcho::kNone;
  // The game runs where the player has a back key (a phone's, the window's Escape, the page's
  // back button): the runner's back step is that key on either platform.
  host.prepareWorld = [prepare = o.prepareWorld](engine::World& world) {
    world.GetPlatform().SetBackKey(true);
    if (prepare) prepare(world);
  };
  host.reduceMotion = o.reduceMotion;
  return engine::GameHost(std::move(game), std::move(host));
}

PlayerOptions MakePlayer(const RunnerOptions& o) {
  PlayerOptions player;
  player.program = o.program;
  player.afterFrame = o.afterFrame;
  player.stopRequested = [] { return stopRequested != 0; };
  return player;
}

}  // namespace

void RequestStop() {
  stopRequested = 1;
}

Runner::Runner(RunnerOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      host_(MakeHost(options_)),
      player_(host_, MakePlayer(options_), out, err) {}

Runner::~Runner() = default;

bool Runner::Start() {
  if (host_.Start()) return true;
  err_ << options_.program << ": no scene named " << Quote(host_.StartScene()) << "\n";
  return false;
}

bool Runner::Relaunch(const std::string& scene) {
  // What a quit does at the end of the run (the store saves), then a new launch, which begins
  // the game's class-wide state afresh.
  player_.Forget();
  if (!scene.empty()) host_.SetStartScene(scene);
  return Start();
}

int Runner::Run(const std::vector<Step>& steps) {
  return player_.Run(steps);
}
void Runner::Finish() {
  host_.End();
}
bool Runner::Execute(const Step& step) {
  return player_.Execute(step);
}
std::vector<std::string> Runner::PressableOperations() {
  return player_.PressableOperations();
}
Json Runner::Dump() {
  return player_.Dump();
}
void Runner::RunFrame(engine::InputFrame input) {
  player_.RunFrame(std::move(input));
}
bool Runner::Stopping() const {
  return player_.Stopping();
}

}  // namespace sim
