#pragma once
// A games-services client that writes every call into a journal and answers through the
// engine's main-thread queue, as a real client does; it can be told to fail sign-ins.
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/services/GamesServices.h"

namespace testing_support {

class FakeGamesServices final : public engine::GamesServicesClient {
 public:
  explicit FakeGamesServices(engine::World& world) : world_(world) {}

  /// Installs a fake in `world`; the pointer lives as long as the world (or the next client).
  static FakeGamesServices& Install(engine::World& world) {
    auto owned = std::make_unique<FakeGamesServices>(world);
    FakeGamesServices& fake = *owned;
    world.GetSystem<engine::GamesServices>().SetClient(std::move(owned));
    return fake;
  }

  std::vector<std::string> calls;
  bool signInSucceeds = true;
  std::string id = "player-7";
  std::string name = "Mina";

  void InitializeInstance(const engine::GamesServicesConfig& config) override {
    calls.push_back(config.requestIdToken ? "InitializeInstance(idToken)" : "InitializeInstance()");
  }
  void DebugLogEnabled(bool on) override { calls.push_back(on ? "DebugLog(on)" : "DebugLog(off)"); }
  void Activate() override { calls.emplace_back("Activate"); }
  void Authenticate(ResultCallback done) override {
    calls.emplace_back("Authenticate");
    bool ok = signInSucceeds;
    world_.GetSystem<engine::GamesServices>().Deliver([this, done, ok] {
      signedIn_ = ok;
      done(ok);
    });
  }
  std::string LocalUserId() const override { return signedIn_ ? id : ""; }
  std::string LocalUserName() const override { return signedIn_ ? name : ""; }
  void SignOut() override {
    calls.emplace_back("SignOut");
    signedIn_ = false;
  }
  void ReportProgress(std::string_view achievementId, double progress,
                      ResultCallback done) override {
    calls.push_back("ReportProgress(" + std::string(achievementId) + ", " +
                    std::to_string(progress) + ")");
    world_.GetSystem<engine::GamesServices>().Deliver([done] { done(false); });
  }
  void ShowAchievementsUI() override { calls.emplace_back("ShowAchievementsUI"); }
  void ShowLeaderboardUI(std::string_view leaderboardId) override {
    calls.push_back("ShowLeaderboardUI(" + std::string(leaderboardId) + ")");
  }

 private:
  engine::World& world_;
  bool signedIn_ = false;
};

}  // namespace testing_support
