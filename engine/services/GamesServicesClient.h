#pragma once
// The games-services client as the game sees it: sign-in, the player's identity, sign-out,
// achievements and leaderboards. Results come back through callbacks that run later, on the main
// thread, in a frame's event step (GamesServices::Deliver), never inside the call that asked.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class World;

/// How a client is set up before it is activated.
struct GamesServicesConfig {
  /// Ask the service for an ID token of the signed-in player.
  bool requestIdToken = false;
};

/// A builder for GamesServicesConfig, in the shape the service's own set-up takes.
class GamesServicesConfigBuilder {
 public:
  /// Asks for an ID token of the signed-in player.
  GamesServicesConfigBuilder& RequestIdToken() {
    config_.requestIdToken = true;
    return *this;
  }
  /// The configuration built so far.
  GamesServicesConfig Build() const { return config_; }

 private:
  GamesServicesConfig config_;
};

class GamesServicesClient {
 public:
  /// Runs once, later, on the main thread, with the outcome.
  using ResultCallback = std::function<void(bool success)>;

  virtual ~GamesServicesClient() = default;

  /// Sets the client up; takes effect for the activation that follows.
  virtual void InitializeInstance(const GamesServicesConfig& config) = 0;
  /// The client writes its own diagnostics to the engine log while on.
  virtual void DebugLogEnabled(bool on) = 0;
  /// From now on the engine's social interface is routed to this client.
  virtual void Activate() = 0;
  /// Signs the local player in; returns at once, `done` runs once in a later frame.
  virtual void Authenticate(ResultCallback done) = 0;
  /// The signed-in player's id ("" while signed out).
  virtual std::string LocalUserId() const = 0;
  /// The signed-in player's user name ("" while signed out).
  virtual std::string LocalUserName() const = 0;
  /// Signs the player out; reports nothing.
  virtual void SignOut() = 0;
  /// Reports progress (a percentage; 100 unlocks) on an achievement; `done` runs in a later frame.
  virtual void ReportProgress(std::string_view achievementId, double progress,
                              ResultCallback done) = 0;
  /// Opens the service's achievements screen over the game.
  virtual void ShowAchievementsUI() = 0;
  /// Opens the service's leaderboards screen over the game: all of them for an empty id.
  virtual void ShowLeaderboardUI(std::string_view leaderboardId = {}) = 0;

  /// Called in every frame's event step, before the results due are delivered: a client with
  /// work of its own to do on the main thread does it here. Nothing by default.
  virtual void OnEvents(World& /*world*/) {}
};

}  // namespace engine
