// The game's own dump sections: the sounds played, the banners and the play loop's shared state.
#include <cmath>

#include "automation/ScriptPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/scene/World.h"
#include "engine/services/Ads.h"
#include "gameplay/GameManager3.h"
#include "gameplay/HelixManager.h"
#include "runs/RunCode.h"
#include "runs/RunLibrary.h"
#include "runs/RunSystem.h"
#include "services/AdmobTop.h"
#include "services/AdsMiddle.h"

namespace sim {

namespace {

// The level index and the two end flags are static, so they are reported even without a level
// manager. Score and ring counts need an instance and become an empty value when there is none, as
// does the ball when no object is tagged Player.
Json Play(engine::World& world) {
  Json play = Json::Object();
  const helix::GameManager3* level = helix::GameManager3::instance.Get();
  const helix::HelixManager* tower = world.FindFirst<helix::HelixManager>();
  play.Set("currentLevelIndex", helix::GameManager3::currentLevelIndex);
  play.Set("gameOver", helix::GameManager3::gameOver);
  play.Set("levelCompleted", helix::GameManager3::levelCompleted);
  play.Set("score", level ? Json(level->score) : Json());
  play.Set("numberOfPassedRings", level ? Json(level->numberOfPassedRings) : Json());
  play.Set("numberOfRings", tower ? Json(tower->numberOfRings) : Json());
  Json ball;
  if (const engine::GameObject* b = world.FindWithTag("Player")) {
    engine::Vec3 p = b->Position();
    ball = Json::Array();
    // Rounds to three decimals: 1.23456 becomes 1235, then 1.235. The division is done in double,
    // since a float quotient would bring its own rounding error into the printed number.
    for (float v : {p.x, p.y, p.z}) ball.Push(static_cast<double>(std::round(v * 1000.0f)) / 1000.0);
  }
  play.Set("ball", std::move(ball));
  return play;
}

// Accepts a null `ads`, for a world with no local ad client, and then reports not shown with 0
// loads. A view that Find returns null for also counts 0 loads.
Json Banner(const engine::LocalAdSdk* ads, engine::AdViewHandle view) {
  const engine::LocalAdSdk::View* v = ads ? ads->Find(view) : nullptr;
  Json b = Json::Object();
  b.Set("shown", ads != nullptr && ads->OnScreen(view));
  b.Set("loads", v ? v->loads : 0);
  return b;
}

// What the player sees of the two banners (on screen: shown and holding an ad), the loads each
// view was asked for, and the swap state of the kept top-banner component.
Json Banners(engine::World& world) {
  const engine::AdSystem* system = world.FindSystem<engine::AdSystem>();
  const engine::LocalAdSdk* ads = system ? system->Local() : nullptr;
  const helix::AdmobTop* top = helix::AdmobTop::Instance.Get();
  const helix::AdsMiddle* middle = helix::AdsMiddle::Instance.Get();
  Json banners = Json::Object();
  // Handle 0 is passed when the component does not exist, so the entry still gets both its fields.
  banners.Set("top", Banner(ads, top ? top->banner : 0));
  banners.Set("middle", Banner(ads, middle ? middle->Middlebanner : 0));
  banners.Set("adsMobCheckingNumber", top ? Json(top->adsMobCheckingNumber) : Json());
  return banners;
}

// A two-way choice: whatever is not kGameOver is named levelComplete, so a further RunEnd value
// would need its own name here.
const char* EndName(helix::RunEnd end) { return end == helix::RunEnd::kGameOver ? "gameOver" : "levelComplete"; }

// Null means that nothing was refused, and the caller has to test for it before building a Json
// from the name, as Runs does. The return after the switch gives null for a value outside the four
// cases too.
const char* RefusalName(helix::RunRefusal r) {
  switch (r) {
    case helix::RunRefusal::kNone: return nullptr;
    case helix::RunRefusal::kDamaged: return "damaged";
    case helix::RunRefusal::kOtherVersion: return "otherVersion";
    case helix::RunRefusal::kMissesEnd: return "missesEnd";
  }
  return nullptr;
}

const char* OriginName(helix::ReplayOrigin o) {
  switch (o) {
    case helix::ReplayOrigin::kGameOver: return "gameOver";
    case helix::ReplayOrigin::kLevelComplete: return "levelComplete";
    case helix::ReplayOrigin::kMenu: return "menu";
    case helix::ReplayOrigin::kLink: return "link";
  }
  return "";
}

Json RunOf(const helix::Run& run) {
  Json j = Json::Object();
  j.Set("level", run.level);
  j.Set("score", run.score);
  j.Set("end", EndName(run.end));
  j.Set("frames", static_cast<long long>(run.frames.size()));
  // The size comes from packing the whole run again, so a dump made while a finished run is held
  // pays for one encoding.
  j.Set("bytes", static_cast<long long>(helix::PackRun(run).size()));
  return j;
}

// Recording and replays: what is going on, the run the last attempt left, the levels kept.
Json Runs(engine::World& world) {
  helix::RunSystem& runs = helix::RunSystem::Of(world);
  Json j = Json::Object();
  // Replaying is tested first, so it wins if both hold.
  j.Set("mode", runs.Replaying() ? "replaying" : runs.Recording() ? "recording" : "idle");
  if (runs.Replaying()) {
    Json replay = Json::Object();
    replay.Set("origin", OriginName(runs.Origin()));
    replay.Set("frame", static_cast<long long>(runs.ReplayFrame()));
    replay.Set("of", static_cast<long long>(runs.ReplayFrames()));
    replay.Set("speed", runs.Speed());
    replay.Set("over", runs.ReplayOver());
    j.Set("replay", std::move(replay));
  } else {
    // Set in both branches, so a reader of the dump finds the key whether or not a replay is on.
    j.Set("replay", Json());
  }
  const char* refusal = RefusalName(runs.Refusal());
  j.Set("refusal", refusal ? Json(refusal) : Json());
  j.Set("finished", runs.FinishedRun() ? RunOf(*runs.FinishedRun()) : Json());
  Json kept = Json::Array();
  for (std::int32_t level : helix::RunLibrary(world.Prefs()).Levels()) kept.Push(level);
  j.Set("kept", std::move(kept));
  std::optional<float> ghost = runs.GhostHeight();
  // Same three-decimal rounding as the ball's position. A missing ghost gives an empty value,
  // which keeps it apart from a ghost at height 0.
  j.Set("ghost", ghost ? Json(static_cast<double>(std::round(*ghost * 1000.0f)) / 1000.0) : Json());
  return j;
}

}  // namespace

// Adds its keys to the object the caller has begun. Without an audio system `sounds` is still set,
// as an empty array.
void AddGameSections(engine::World& world, Json& dump) {
  Json sounds = Json::Array();
  if (auto* audio = world.FindSystem<engine::AudioSystem>())
    for (const auto& name : audio->TakePlayed()) sounds.Push(name);
  dump.Set("sounds", std::move(sounds));
  dump.Set("banners", Banners(world));
  dump.Set("play", Play(world));
  dump.Set("runs", Runs(world));
  AddServicesSection(world, dump);
}

}  // namespace sim
