#pragma once
// The ring pass tracker: one per world, it runs the pass test of every started ring in one
// per-frame step, so that a frame costs the same however many rings wait below the ball.
//
// Rings are kept per parent (the tower), sorted by their height in the parent's frame. A ring's
// world height is the parent's height plus that local height turned by the parent's rotation, so
// only the rings near the top of the list can be above the ball; those get the exact test
// (Ring::IsAbove), and every ring that passes does so in the frame it would on its own, in
// creation order. A ring moved or re-parented on its own is re-sorted from the world's journal.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace helix {

class Ring;

class RingPass : public engine::ComponentOf<RingPass> {
 public:
  RingPass() = default;
  /// A copy starts with no rings.
  RingPass(const RingPass& other) : ComponentOf(other) {}

  /// The world's tracker. Made on `host` when given (the tower builder puts it on the tower just
  /// before the rings, so it runs where they would in creation order), else on an object of its own.
  static RingPass& For(engine::World& world, engine::GameObject* host = nullptr);

  /// Tests `ring` every frame from now on (a started ring).
  void Add(Ring& ring);
  /// `ring` goes (its destructor).
  void Forget(Ring& ring);

  void OnFrame() override;

 private:
  struct Entry {
    engine::Handle<Ring> ring;
    float key = 0;  // height in the parent's frame, along `axis` of the group
  };
  struct Group {
    engine::ObjectRef parent;  // empty for rings at the root
    engine::ObjectRef player;
    std::vector<Entry> entries;  // highest key first
    engine::Vec3 axis{0, 1, 0};  // the parent-frame direction that was world up at sorting
    float reach = 0;             // the longest local position in the group
    bool sorted = true;
    std::size_t head = 0;        // entries before it are gone
  };

  static engine::Handle<RingPass> current_;
  // current_ starts empty at every launch of the game (registered in RingPass.cpp).
  static const bool resetsAtLaunch_;

  Group& GroupFor(const engine::GameObject* parent, const engine::ObjectRef& player);
  void Place(Ring& ring);
  static engine::Vec3 UpInFrameOf(const engine::GameObject* parent);
  void Sort(Group& group);
  void FollowJournal();
  void Compact();

  std::vector<Group> groups_;
  std::unordered_map<const engine::GameObject*, Ring*> rings_;  // by the ring's own object
  std::size_t entries_ = 0;
  engine::World::JournalCursor cursor_ = 0;
  std::vector<Ring*> passed_;
};

}  // namespace helix
