/*
 * Plays the part of a games service inside the process, for one local player. Activate has to come
 * before a sign-in can succeed, and a sign-in before progress is accepted or saved preferences are
 * posted. Outcomes go through GamesServices::Deliver and take effect there, in a later frame.
 * Scores and unlocks live in store_, while the two screen methods turn the catalogue and the store
 * into rows for ServiceScreens.
 */
#include "engine/services/LocalGamesServices.h"

#include <cmath>

#include "engine/scene/World.h"
#include "engine/services/GamesServices.h"
#include "engine/services/ServiceScreens.h"

namespace engine {

LocalGamesServices::LocalGamesServices(World& world, LocalPlayer player, GamesCatalogue catalogue)
    : world_(world),
      player_(std::move(player)),
      catalogue_(std::move(catalogue)),
      store_(world.GetLog()) {
  // The result can be ignored: a store that fails to open logs the error itself and goes on in
  // memory.
  if (world.Prefs().IsDurable()) store_.Open(world.Prefs().File());
}

LocalGamesServices::~LocalGamesServices() = default;

void LocalGamesServices::Diagnose(const std::string& text) const {
  if (debug_) world_.GetLog().Info("games services: " + text);
}

// The queued callback holds only a weak reference to alive_, so it is dropped if the client is
// destroyed before the result is due. An empty callback queues nothing.
void LocalGamesServices::Answer(const ResultCallback& done, bool success) {
  if (!done) return;
  std::weak_ptr<bool> alive = alive_;
  world_.GetSystem<GamesServices>().Deliver([alive, done, success] {
    if (!alive.expired()) done(success);
  });
}

bool LocalGamesServices::Knows(const std::vector<GamesCatalogue::Entry>& list,
                               std::string_view id) const {
  for (const auto& e : list)
    if (e.id == id) return true;
  return false;
}

void LocalGamesServices::InitializeInstance(const GamesServicesConfig& config) {
  config_ = config;
  Diagnose(std::string("configured") + (config.requestIdToken ? " with an ID token request" : ""));
}

void LocalGamesServices::DebugLogEnabled(bool on) { debug_ = on; }

void LocalGamesServices::Activate() {
  if (activated_) return;
  activated_ = true;
  Diagnose("activated");
}

void LocalGamesServices::Authenticate(ResultCallback done) {
  if (!activated_) {
    Diagnose("sign-in refused: the client is not activated");
    Answer(done, false);
    return;
  }
  // The outcome is settled now but only seen when it arrives, as with a real service.
  SignInAnswer answer = answer_;
  // The lambda uses this, so it has to check alive before it touches a member. Because answer is a
  // copy, a SetSignInAnswer made before delivery affects later sign-ins only.
  std::weak_ptr<bool> alive = alive_;
  world_.GetSystem<GamesServices>().Deliver([this, alive, answer, done] {
    if (alive.expired()) return;
    // Any answer but success also clears a sign-in that was already in place.
    signedIn_ = answer == SignInAnswer::kSuccess;
    Diagnose(answer == SignInAnswer::kSuccess   ? "signed in as " + player_.id
             : answer == SignInAnswer::kCancel ? std::string("sign-in cancelled by the player")
                                               : std::string("sign-in failed"));
    if (done) done(signedIn_);
  });
}

std::string LocalGamesServices::LocalUserId() const { return signedIn_ ? player_.id : std::string(); }

std::string LocalGamesServices::LocalUserName() const {
  return signedIn_ ? player_.name : std::string();
}

void LocalGamesServices::SignOut() {
  signedIn_ = false;
  Diagnose("signed out");
}

void LocalGamesServices::ReportProgress(std::string_view achievementId, double progress,
                                        ResultCallback done) {
  std::string id(achievementId);
  if (!activated_ || !signedIn_) {
    Diagnose("progress on " + id + " refused: not signed in");
    Answer(done, false);
    return;
  }
  // Non-finite progress is refused here because infinity would pass the 100 % test below, and NaN
  // would fail it yet still be answered with success.
  if (!Knows(catalogue_.achievements, achievementId) || !std::isfinite(progress)) {
    Diagnose("progress on " + id + " refused: no such achievement");
    Answer(done, false);
    return;
  }
  // Standard achievements unlock at 100 %; less leaves them locked.
  if (progress >= 100.0) {
    bool fresh = store_.Unlock(achievementId);
    Diagnose("achievement " + id + (fresh ? " unlocked" : " was already unlocked"));
  }
  // Success means the report was accepted: 40 % and an achievement unlocked earlier both get true.
  Answer(done, true);
}

void LocalGamesServices::ShowAchievementsUI() {
  if (!activated_) return;
  const GamesCatalogue::Words& words = catalogue_.words;
  std::vector<ServiceScreens::Row> rows;
  // Signed out, the list stays empty and the note passed below asks the player to sign in.
  if (signedIn_)
    for (const auto& a : catalogue_.achievements) {
      bool unlocked = store_.IsUnlocked(a.id);
      rows.push_back({a.title, unlocked ? words.unlocked : words.locked, unlocked});
    }
  world_.GetSystem<ServiceScreens>().Open("achievements", words.achievements,
                                          signedIn_ ? "" : words.signInForAchievements, rows,
                                          {words.close, words.language});
  Diagnose("showing achievements");
}

void LocalGamesServices::ShowLeaderboardUI(std::string_view leaderboardId) {
  if (!activated_) return;
  const GamesCatalogue::Words& words = catalogue_.words;
  std::vector<ServiceScreens::Row> rows;
  std::string note = signedIn_ ? "" : words.signInForLeaderboards;
  std::string title = words.leaderboards;
  for (const auto& board : catalogue_.leaderboards) {
    // An empty id lists every board under its own title. A given id keeps only that board, whose
    // title heads the screen while its single row carries the player's name.
    if (!leaderboardId.empty() && board.id != leaderboardId) continue;
    if (!leaderboardId.empty()) title = board.title;
    // Skipped only after the title is set, so a signed-out player still sees which board was asked
    // for.
    if (!signedIn_) continue;
    std::optional<std::int64_t> best = store_.Best(board.id);
    rows.push_back({leaderboardId.empty() ? board.title : player_.name,
                    best ? std::to_string(*best) : words.noScoreYet, best.has_value()});
  }
  // Replaces the sign-in note too, since signing in would not make an unknown board appear. The
  // title stays the general one and there are no rows.
  if (!leaderboardId.empty() && !Knows(catalogue_.leaderboards, leaderboardId))
    note = words.noSuchLeaderboard;
  // This is the name ShownScreen reports: "leaderboards" for the whole list, or "leaderboard:"
  // followed by the id for one board.
  std::string which = leaderboardId.empty() ? "leaderboards" : "leaderboard:" + std::string(leaderboardId);
  world_.GetSystem<ServiceScreens>().Open(which, title, note, rows, {words.close, words.language});
  Diagnose("showing " + which);
}

void LocalGamesServices::PostSavedPreference(std::string key, std::string leaderboardId) {
  posted_.emplace_back(std::move(key), std::move(leaderboardId));
}

void LocalGamesServices::OnEvents(World& world) {
  if (!signedIn_) return;
  const PrefStore::Values& saved = world.Prefs().Saved();
  for (const auto& [key, board] : posted_) {
    auto value = saved.find(key);
    if (value == saved.end()) continue;
    std::optional<std::int64_t> best = store_.Best(board);
    // This runs each frame, so the comparison keeps the store from being written over and over.
    // With a best of 40 and a saved 55, 55 is posted once; from the next frame the two are equal
    // and the pair is skipped.
    if (best && *best >= value->second) continue;
    if (SubmitScore(board, value->second))
      Diagnose("posted " + std::to_string(value->second) + " to " + board);
  }
}

bool LocalGamesServices::SubmitScore(std::string_view leaderboardId, std::int64_t score) {
  // The return value tells whether the board is known, not whether the score became its best.
  if (!Knows(catalogue_.leaderboards, leaderboardId)) return false;
  store_.SubmitScore(leaderboardId, score);
  return true;
}

std::string LocalGamesServices::ShownScreen() const {
  // A world that has no ServiceScreens yet has no screen open, hence the empty string.
  auto* screens = world_.FindSystem<ServiceScreens>();
  return screens ? screens->Shown() : std::string();
}

}  // namespace engine
