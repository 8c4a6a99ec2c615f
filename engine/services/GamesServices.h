#pragma once
// The engine's social interface: the games-services client installed for the run and the queue
// that hands its results to the main thread. A result posted during frame N runs in the event
// step of frame N + 1 or later, so a caller never sees its own callback run inside its call.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/System.h"
#include "engine/services/GamesServicesClient.h"

namespace engine {

class GamesServices final : public System {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::kServiceResults;
  /// Made by World::GetSystem; lives as long as the world (and so across scene loads).
  explicit GamesServices(World& world) : world_(world) {}

  /// Installs the client every later call goes to (replacing any earlier one).
  void SetClient(std::unique_ptr<GamesServicesClient> client);
  /// The installed client, or nullptr; valid until the next SetClient.
  GamesServicesClient* Client() const { return client_.get(); }

  /// Runs `result` on the main thread in the event step of a later frame. An exception escaping
  /// it becomes an error line in the engine log.
  void Deliver(std::function<void()> result);
  /// Results waiting for their frame.
  std::size_t Pending() const { return pending_.size(); }

  /// Frame step 1: runs the results posted before this frame.
  void OnEvents(World& world) override;

 private:
  struct Result {
    long long postedInFrame;
    std::function<void()> run;
  };
  World& world_;
  std::unique_ptr<GamesServicesClient> client_;
  std::vector<Result> pending_;
};

}  // namespace engine
