#pragma once
// The world's components of one type, kept from call to call by following the world's change
// journal, for systems that look at them every frame (the interface's draw order) in a world of
// thousands of other components.
#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

template <class T>
class ComponentIndex {
 public:
  /// Every shown, unremoved component of type T in creation order, as World::FindAll gives them.
  /// Pointers are valid for the current call.
  void Shown(World& world, std::vector<T*>& out) {
    Update(world);
    out.clear();
    for (const Entry& e : entries_)
      if (const GameObject* o = e.owner.Get(); o && World::Searchable(*o)) out.push_back(e.component);
  }

 private:
  struct Entry {
    ObjectRef owner;  // checked before the component is touched: it lives as long as its object
    T* component;
  };

  void Add(GameObject& o) {
    for (const auto& c : o.Components()) {
      auto* t = dynamic_cast<T*>(c.get());
      if (!t) continue;
      if (known_.insert(t).second) {
        entries_.push_back({ObjectRef(&o), t});
        unsorted_ = true;
        continue;
      }
      // Known: either this very component, or a newcomer where one that went used to be.
      for (Entry& e : entries_)
        if (e.component == t && !e.owner) {
          e.owner = ObjectRef(&o);
          unsorted_ = true;
        }
    }
  }

  void Update(World& world) {
    const World::ChangeSpan changes = world.ChangesSince(cursor_);
    cursor_ = world.JournalEnd();
    bool prune = false;
    if (worldId_ != world.Id() || !changes.complete) {
      worldId_ = world.Id();
      entries_.clear();
      known_.clear();
      for (GameObject* o : world.Objects())
        if (o && !o->IsTemplate() && !o->IsRemoved()) Add(*o);
    } else {
      // What went goes first: a newcomer may sit at the address of something gone.
      for (const Change* c = changes.begin; c != changes.end && !prune; ++c)
        prune = !c->object.Get() || (c->kinds & kChangeRemoved);
      if (prune) {
        // A removed object still stands until the frame ends, and no record will say when it
        // goes: it leaves the index now.
        std::erase_if(entries_, [&](const Entry& e) {
          if (const GameObject* o = e.owner.Get(); o && !o->IsRemoved()) return false;
          known_.erase(e.component);
          return true;
        });
      }
      for (const Change* c = changes.begin; c != changes.end; ++c)
        if (c->kinds & (kChangeCreated | kChangeComponent))
          if (GameObject* o = c->object.Get(); o && !o->IsRemoved()) Add(*o);
    }
    if (unsorted_) {
      std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.component->CreationOrder() < b.component->CreationOrder();
      });
      unsorted_ = false;
    }
  }

  World::JournalCursor cursor_ = 0;
  std::uint64_t worldId_ = 0;
  std::vector<Entry> entries_;
  std::unordered_set<const T*> known_;
  bool unsorted_ = false;
};

}  // namespace engine
