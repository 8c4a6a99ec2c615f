#pragma once
// Test components that write what happens to them into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace testing_support {

using Journal = std::vector<std::string>;

/// Records every callback as "<label>.<callback>"; optional hooks let a test act inside them.
class Recorder : public engine::ComponentOf<Recorder> {
 public:
  Recorder() = default;
  Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

  void OnCreate() override { Note("create", onCreate); }
  void OnStart() override { Note("start", onStart); }
  void OnFrame() override { Note("frame", onFrame); }
  void OnAfterFrame() override { Note("after", onAfter); }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume", nullptr); }

  std::function<void(Recorder&)> onCreate, onStart, onFrame, onAfter;

 private:
  void Note(const char* what, const std::function<void(Recorder&)>& hook) {
    if (journal_) journal_->push_back(label_ + "." + what);
    if (hook) hook(*this);
  }
  Journal* journal_ = nullptr;
  std::string label_;
};

/// Runs frames of 1/60 s until `done` holds or `budget` frames have run; true if it held.
inline bool RunUntil(engine::World& world, const std::function<bool()>& done, int budget) {
  for (int i = 0; i < budget; ++i) {
    if (done()) return true;
    world.Frame(1.0 / 60.0);
  }
  return done();
}

}  // namespace testing_support
