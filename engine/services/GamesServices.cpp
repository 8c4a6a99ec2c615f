/*
 * Holds callbacks together with the frame they were posted in and runs them from OnEvents once
 * that frame has passed, after the installed client has had its turn.
 */
#include "engine/services/GamesServices.h"

#include <exception>
#include <string>

#include "engine/scene/World.h"

namespace engine {

void GamesServices::SetClient(std::unique_ptr<GamesServicesClient> client) {
  client_ = std::move(client);
}

void GamesServices::Deliver(std::function<void()> result) {
  pending_.push_back({world_.FrameNumber(), std::move(result)});
}

void GamesServices::OnEvents(World& world) {
  if (client_) client_->OnEvents(world);
  if (pending_.empty()) return;
  long long now = world.FrameNumber();
  // A result may post another; that one waits for a later frame like any other.
  std::vector<Result> due;
  std::vector<Result> later;
  // Only results from earlier frames are due: in frame 8, one posted in frame 7 runs and one
  // posted in frame 8 stays. The split is finished before anything runs, so a callback that calls
  // Deliver appends to pending_ without disturbing the loop over due.
  for (Result& r : pending_) (r.postedInFrame < now ? due : later).push_back(std::move(r));
  pending_ = std::move(later);
  for (Result& r : due) {
    try {
      r.run();
    } catch (const std::exception& e) {
      world.GetLog().Error(std::string("exception in a games-services result: ") + e.what());
    } catch (...) {
      world.GetLog().Error("exception in a games-services result: unknown exception");
    }
  }
}

}  // namespace engine
