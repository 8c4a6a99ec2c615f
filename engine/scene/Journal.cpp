// The world's change journal: which subtrees changed, in order, for the systems that follow the
// scene (physics, the renderer, the ring pass tracker) instead of walking every object.
#include <algorithm>

#include "engine/scene/World.h"

namespace engine {

namespace {
// Enough for many frames of ordinary play (a few moved objects a frame); a tower build overflows
// it, and its readers then re-read everything once, which a build costs anyway.
constexpr std::size_t kJournalKeep = 8192;
}  // namespace

void World::Journal(GameObject& object, std::uint8_t kinds) {
  if (object.template_) return;
  // The ball and the camera move every step: one record for several changes in a row, unless a
  // reader has seen that record already.
  if (journal_.size() > journalSealed_ && journal_.back().object == Handle<GameObject>(object)) {
    journal_.back().kinds |= kinds;
    return;
  }
  // A tower built in one frame writes hundreds of thousands of records that no reader will go
  // through (it re-reads everything instead): the oldest go as they come, not at the frame's end,
  // and before the push, so that the journal never grows past twice what it keeps.
  TrimJournal();
  journal_.push_back({Handle<GameObject>(object), kinds});
}

void World::TrimJournal() {
  if (journal_.size() < 2 * kJournalKeep) return;
  std::size_t drop = journal_.size() - kJournalKeep;
  journal_.erase(journal_.begin(), journal_.begin() + static_cast<std::ptrdiff_t>(drop));
  journalBase_ += drop;
  journalSealed_ = journalSealed_ > drop ? journalSealed_ - drop : 0;
}

World::ChangeSpan World::ChangesSince(JournalCursor cursor) const {
  ChangeSpan span;
  journalSealed_ = journal_.size();
  span.end = journal_.data() + journal_.size();
  if (cursor < journalBase_) {
    span.begin = journal_.data();
    span.complete = false;
    return span;
  }
  span.begin = journal_.data() +
               static_cast<std::size_t>(std::min<std::uint64_t>(cursor - journalBase_, journal_.size()));
  return span;
}

}  // namespace engine
