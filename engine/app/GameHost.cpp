#include "engine/app/GameHost.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/LaunchResets.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "engine/services/Ads.h"
#include "engine/services/GamesServices.h"
#include "engine/services/ServiceScreens.h"
#include "engine/ui/MotionSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The engine's systems, made with the world: none is then made in the middle of a frame by
// whatever needs it first. The order of their hooks within a step is their phase
// (SystemPhase, engine/scene/System.h), not the order here.
void MakeSystems(World& world) {
  world.GetSystem<ServiceScreens>();
  world.GetSystem<UiSystem>();
  world.GetSystem<GamesServices>();
  world.GetSystem<MotionSystem>();
  world.GetSystem<PhysicsWorld>();
  world.GetSystem<AudioSystem>();
  world.GetSystem<AdSystem>();
}

}  // namespace

GameHost::GameHost(GameDefinition game, GameHostOptions options)
    : game_(std::move(game)), options_(std::move(options)) {}

GameHost::~GameHost() = default;

const std::string& GameHost::StartScene() const {
  return options_.scene.empty() ? game_.startScene : options_.scene;
}

bool GameHost::Start() {
  // A launch within a process that ran the game before (a relaunch after a quit, tests) begins
  // as a new process would: the old world goes before the class-wide state starts afresh, so
  // that nothing of it is left to point into the new one.
  End();
  world_.reset();
  RunLaunchResets();
  world_ = std::make_unique<World>();
  World& w = *world_;
  MakeSystems(w);
  w.GetLog().SetEcho(options_.echo);
  w.GetRandom().Seed(options_.seed);
  w.GetPlatform().SetSystemLanguage(options_.lang);
  w.GetPlatform().SetRunning(options_.platform);
  w.GetSystem<MotionSystem>().SetReduced(options_.reduceMotion);
  w.GetResources().SetFolder(options_.resources.empty() ? Resources::FindBesideExecutable()
                                                        : options_.resources);
  if (!options_.prefsFile.empty()) w.Prefs().Open(options_.prefsFile);
  if (!options_.logFile.empty()) w.GetLog().OpenFile(options_.logFile);
  if (options_.prepareWorld) options_.prepareWorld(w);
  if (game_.registerScenes) game_.registerScenes(w);
  if (!w.HasScene(StartScene())) return false;
  w.LoadSceneNow(StartScene());
  running_ = true;
  return true;
}

void GameHost::StepWorld(World& world, const InputFrame& input, double seconds) {
  world.GetInput().BeginFrame(input);
  world.Frame(std::clamp(seconds, 0.0, kMaxFrameSeconds));
}

void GameHost::Frame(const InputFrame& input, double seconds) {
  if (!world_) return;
  int frames = world_->GetTime().FramesPerTick();
  InputFrame later = input;
  later.moveX = 0;
  later.backReleased = false;
  for (int i = 0; i < frames; ++i) StepWorld(*world_, i == 0 ? input : later, seconds);
}

int GameHost::FramesDue(double realSeconds) {
  double seconds = realSeconds > 0 ? std::min(realSeconds, kMaxFrameSeconds) : 0.0;  // NaN: 0
  double whole = std::round(seconds / kFrameSeconds);
  if (whole >= 1 && std::fabs(seconds - whole * kFrameSeconds) < kSnapSeconds) seconds = whole * kFrameSeconds;
  clock_ += seconds;
  // A hair of tolerance, so that whole frames added up do not come out a rounding short.
  int due = static_cast<int>(std::floor(clock_ / kFrameSeconds + 1e-6));
  clock_ = std::max(0.0, clock_ - due * kFrameSeconds);
  return due;
}

void GameHost::Save() {
  if (world_) world_->Prefs().Save();
}

void GameHost::End() {
  if (!running_) return;
  running_ = false;
  Save();
}

}  // namespace engine
