#pragma once
// The games-services client we ship: a local player signs in (unless the client is told to
// answer otherwise), achievements and leaderboards are kept in a GamesServicesStore beside the
// preferences, and the service's screens are ServiceScreens drawn over the game. Every result
// reaches the game through GamesServices::Deliver, in a later frame.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/GamesServicesClient.h"
#include "engine/services/GamesServicesStore.h"

namespace engine {

class World;

/// The player the local client signs in.
struct LocalPlayer {
  std::string id;
  std::string name;
};

/// The achievements and leaderboards the game's project defines, as the screens list them.
struct GamesCatalogue {
  struct Entry {
    std::string id;
    std::string title;
  };
  std::vector<Entry> achievements;
  std::vector<Entry> leaderboards;
  /// The words of the service's screens, in the player's language; English as built.
  struct Words {
    std::string achievements = "Achievements";
    std::string leaderboards = "Leaderboards";
    std::string locked = "Locked";
    std::string unlocked = "Unlocked";
    std::string noScoreYet = "No score yet";
    std::string signInForAchievements = "Sign in to see your achievements.";
    std::string signInForLeaderboards = "Sign in to see the leaderboards.";
    std::string noSuchLeaderboard = "This leaderboard does not exist.";
    std::string close = "Close";
    std::string language;  ///< BCP 47 tag of the words, which picks their faces; empty: the display's
  } words;
};

/// How the next sign-ins are answered.
enum class SignInAnswer { kSuccess, kFailure, kCancel };

class LocalGamesServices final : public GamesServicesClient {
 public:
  /// A client for `world` (which must outlive it); its store shares the preference store's file
  /// when that store is durable, else it lives in memory.
  LocalGamesServices(World& world, LocalPlayer player, GamesCatalogue catalogue);
  ~LocalGamesServices() override;

  void InitializeInstance(const GamesServicesConfig& config) override;
  void DebugLogEnabled(bool on) override;
  void Activate() override;
  void Authenticate(ResultCallback done) override;
  std::string LocalUserId() const override;
  std::string LocalUserName() const override;
  void SignOut() override;
  void ReportProgress(std::string_view achievementId, double progress,
                      ResultCallback done) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI(std::string_view leaderboardId = {}) override;

  // ---- the local service's own side (tests, the runner, developer tools) ----
  /// Answers every later sign-in this way (success by default).
  void SetSignInAnswer(SignInAnswer answer) { answer_ = answer; }
  /// Whether a player is signed in now, Activate() has been called, and debug logging is on.
  bool SignedIn() const { return signedIn_; }
  bool Activated() const { return activated_; }
  bool DebugLogging() const { return debug_; }
  /// The configuration of the last InitializeInstance (default before one).
  const GamesServicesConfig& Config() const { return config_; }
  /// The local player and the game's achievements and leaderboards the client was made with;
  /// valid as long as the client.
  const LocalPlayer& Player() const { return player_; }
  const GamesCatalogue& Catalogue() const { return catalogue_; }
  /// Gives the screens other titles and words (the same achievements and leaderboards, in
  /// another language); the screens opened from now on show them.
  void SetCatalogue(GamesCatalogue catalogue) { catalogue_ = std::move(catalogue); }
  /// What the client keeps; valid as long as the client.
  const GamesServicesStore& Store() const { return store_; }
  /// Gives a leaderboard a score (kept when it is the best); false for an unknown leaderboard.
  bool SubmitScore(std::string_view leaderboardId, std::int64_t score);
  /// Posts the saved value of preference `key` to `leaderboardId` whenever, with a player signed
  /// in, it beats the leaderboard's best: the game's saved best reaches the local leaderboard
  /// the way a real service would be given it, without a call of the game's own.
  void PostSavedPreference(std::string key, std::string leaderboardId);
  /// Frame step: posts the saved preferences named above.
  void OnEvents(World& world) override;
  /// The service screen that is open ("" when none).
  std::string ShownScreen() const;

 private:
  void Diagnose(const std::string& text) const;
  void Answer(const ResultCallback& done, bool success);
  bool Knows(const std::vector<GamesCatalogue::Entry>& list, std::string_view id) const;

  World& world_;
  LocalPlayer player_;
  GamesCatalogue catalogue_;
  GamesServicesStore store_;
  GamesServicesConfig config_;
  SignInAnswer answer_ = SignInAnswer::kSuccess;
  bool activated_ = false;
  bool debug_ = false;
  bool signedIn_ = false;
  std::vector<std::pair<std::string, std::string>> posted_;  // preference key, leaderboard
  // Results still queued when the client goes find this empty and do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
