// Contact tracking: which collider a contact point touched, the pairs touching after a step, and
// the begins and entries delivered from them.
#include "engine/physics/Simulation.h"

namespace engine {
namespace physics_detail {

namespace {

/// Writes into each new contact point which collider of a compound it belongs to. Bullet keeps
/// only the innermost child index; the path through the wrappers names the part as well.
void NameChild(const btCollisionObjectWrapper* w, int& partId, int& index) {
  int path[2] = {-1, -1};
  int depth = 0;
  for (const btCollisionObjectWrapper* x = w; x && x->m_parent; x = x->m_parent) {
    if (depth < 2) path[depth] = x->m_index;
    ++depth;
  }
  if (depth == 0) {
    partId = 0;  // the object's own shape
    index = -1;
  } else if (depth == 1) {
    partId = path[0];
    index = -1;
  } else if (depth == 2) {
    partId = path[1];
    index = path[0];
  } else {
    partId = -1;
    index = -1;
  }
}

}  // namespace

bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int) {
  NameChild(w0, cp.m_partId0, cp.m_index0);
  NameChild(w1, cp.m_partId1, cp.m_index1);
  return false;
}

void Simulation::Report() {
  current_.clear();
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const auto* la = static_cast<const Layer*>(m->getBody0()->getUserPointer());
    const auto* lb = static_cast<const Layer*>(m->getBody1()->getUserPointer());
    if (!la || !lb) continue;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Leaf* a = la->Resolve(pt.m_partId0, pt.m_index0);
      Leaf* b = lb->Resolve(pt.m_partId1, pt.m_index1);
      if (!a || !b || a == b) continue;
      if (a->serial > b->serial) std::swap(a, b);
      current_.push_back({a->serial, b->serial, a, b});
    }
  }
  auto byKey = [](const Touching& x, const Touching& y) {
    return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi;
  };
  std::sort(current_.begin(), current_.end(), byKey);
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Touching& x, const Touching& y) {
                               return x.lo == y.lo && x.hi == y.hi;
                             }),
                 current_.end());

  std::vector<Delivery> deliveries;
  auto send = [&](const Leaf& to, const Leaf& other, bool trigger) {
    deliveries.push_back({to.object, other.object, trigger});
    if (to.body && to.body->object != to.object)
      deliveries.push_back({to.body->object, other.object, trigger});
  };
  for (const Touching& t : current_) {
    const std::pair<std::uint64_t, std::uint64_t> key{t.lo, t.hi};
    if (std::binary_search(previous_.begin(), previous_.end(), key)) continue;
    if (!t.a->trigger && !t.b->trigger) {
      send(*t.a, *t.b, false);
      send(*t.b, *t.a, false);
    } else {
      if (t.a->trigger) send(*t.a, *t.b, true);
      if (t.b->trigger) send(*t.b, *t.a, true);
    }
  }
  previous_.clear();
  for (const Touching& t : current_) previous_.emplace_back(t.lo, t.hi);
  if (!deliveries.empty()) Deliver(deliveries);
}

void Simulation::Deliver(const std::vector<Delivery>& deliveries) {
  // Callbacks may hide, remove, create or (through a scene load) destroy anything, so every
  // object and component is resolved again through its handle before each call.
  std::vector<Handle<Component>> targets;
  for (const Delivery& d : deliveries) {
    GameObject* receiver = d.receiver.Get();
    if (!receiver) continue;
    targets.clear();
    for (const auto& c : receiver->Components()) targets.emplace_back(c.get());
    for (const Handle<Component>& h : targets) {
      receiver = d.receiver.Get();
      GameObject* other = d.other.Get();
      if (!receiver || !other || !World::Searchable(*receiver) || !World::Searchable(*other)) break;
      Component* c = h.Get();
      if (!c || !c->Created() || !c->Enabled()) continue;
      if (d.trigger) {
        world_.Guard(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*other); });
      } else {
        world_.Guard(*c, "OnContactBegin", [&] { c->OnContactBegin(*other); });
      }
    }
  }
}

}  // namespace physics_detail
}  // namespace engine
