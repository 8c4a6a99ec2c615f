#include "gameplay/RingPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LaunchResets.h"
#include "gameplay/Ring.h"

namespace helix {

namespace {
// How far the parent may turn (in local units at the farthest ring) before its rings are sorted
// again; below it, the list is only read with that much more slack.
constexpr float kResortDrift = 1.0f;
// Slack for the rounding in a derived world height: far above what float arithmetic can do over a
// tower's length, and a fraction of the spacing of rings, so the exact test still sees few rings.
constexpr float kRelativeSlack = 1e-4f;
constexpr float kSlack = 1e-3f;
}  // namespace

engine::Handle<RingPass> RingPass::current_;
const bool RingPass::resetsAtLaunch_ =
    engine::RegisterLaunchReset("RingPass::current_", [] { current_.Reset(); });

RingPass& RingPass::For(engine::World& world, engine::GameObject* host) {
  RingPass* tracker = current_.Get();
  if (tracker && &tracker->GetWorld() == &world && !tracker->Object().IsRemoved()) return *tracker;
  engine::GameObject& object = host ? *host : world.CreateObject("RingPass");
  RingPass& made = object.AddComponent<RingPass>();
  current_ = made;
  return made;
}

void RingPass::Add(Ring& ring) {
  if (!ring.player || !rings_.emplace(&ring.Object(), &ring).second) return;
  Place(ring);
}

void RingPass::Forget(Ring& ring) {
  // Its entry reads as dead through its handle; the lists are tidied once they are mostly dead.
  auto it = rings_.find(&ring.Object());
  if (it != rings_.end() && it->second == &ring) rings_.erase(it);
}

engine::Vec3 RingPass::UpInFrameOf(const engine::GameObject* parent) {
  return parent ? parent->Rotation().Inverse() * engine::Vec3{0, 1, 0} : engine::Vec3{0, 1, 0};
}

RingPass::Group& RingPass::GroupFor(const engine::GameObject* parent, const engine::ObjectRef& player) {
  engine::ObjectRef parentRef(const_cast<engine::GameObject*>(parent));
  for (Group& g : groups_)
    if (g.parent == parentRef && g.player == player) return g;
  Group& g = groups_.emplace_back();
  g.parent = parentRef;
  g.player = player;
  g.axis = UpInFrameOf(parent);
  return g;
}

void RingPass::Place(Ring& ring) {
  const engine::GameObject& o = ring.Object();
  Group& g = GroupFor(o.Parent(), ring.player);
  const engine::Vec3 local = o.LocalPosition();
  g.entries.push_back({engine::Handle<Ring>(ring), engine::Dot(g.axis, local)});
  g.reach = std::max(g.reach, local.Length());
  g.sorted = false;
  ++entries_;
}

void RingPass::Sort(Group& g) {
  g.axis = UpInFrameOf(g.parent.Get());
  g.reach = 0;
  for (Entry& e : g.entries)
    if (const Ring* ring = e.ring.Get()) {
      const engine::Vec3 local = ring->Object().LocalPosition();
      e.key = engine::Dot(g.axis, local);
      g.reach = std::max(g.reach, local.Length());
    }
  std::sort(g.entries.begin() + static_cast<std::ptrdiff_t>(g.head), g.entries.end(),
            [](const Entry& a, const Entry& b) { return a.key > b.key; });
  g.sorted = true;
}

void RingPass::Compact() {
  groups_.clear();
  entries_ = 0;
  for (auto& [object, ring] : rings_) Place(*ring);
}

void RingPass::FollowJournal() {
  engine::World& world = GetWorld();
  engine::World::ChangeSpan changes = world.ChangesSince(cursor_);
  cursor_ = world.JournalEnd();
  bool replace = !changes.complete;
  for (const engine::Change* c = changes.begin; c != changes.end && !replace; ++c)
    if (c->kinds & (engine::kChangePose | engine::kChangeParent))
      if (engine::GameObject* o = c->object.Get()) replace = rings_.count(o) != 0;
  if (replace || entries_ > 2 * rings_.size() + 64) Compact();
}

void RingPass::OnFrame() {
  FollowJournal();
  passed_.clear();
  for (Group& g : groups_) {
    const engine::GameObject* ball = g.player.Get();
    if (!ball) continue;
    const engine::GameObject* parent = g.parent.Get();
    if (!g.parent.Empty() && !parent) continue;  // the parent went, and its rings with it
    const engine::Vec3 up = UpInFrameOf(parent);
    if ((up - g.axis).Length() * g.reach > kResortDrift || !g.sorted) Sort(g);
    const engine::Vec3 origin = parent ? parent->Position() : engine::Vec3{};
    const float drift = (up - g.axis).Length() * g.reach;
    const float slack = drift + kRelativeSlack * (origin.Length() + g.reach) + kSlack;
    const float ballY = ball->Position().y;
    const float threshold = ballY - origin.y - slack;
    // Passed rings gather at the top of the list: once gone, they are stepped over for good.
    while (g.head < g.entries.size() && !g.entries[g.head].ring) ++g.head;
    for (std::size_t i = g.head; i < g.entries.size(); ++i) {
      const Entry& e = g.entries[i];
      if (!(e.key > threshold)) break;
      Ring* ring = e.ring.Get();
      if (ring && ring->Enabled() && engine::World::Searchable(ring->Object()) && ring->IsAbove(*ball))
        passed_.push_back(ring);
    }
  }
  if (passed_.empty()) return;
  // In the order the rings would have run their own per-frame steps: creation order.
  std::sort(passed_.begin(), passed_.end(),
            [](const Ring* a, const Ring* b) { return a->Object().Order() < b->Object().Order(); });
  for (Ring* ring : passed_)
    if (ring->Enabled() && engine::World::Searchable(ring->Object())) ring->Pass();
}

}  // namespace helix
