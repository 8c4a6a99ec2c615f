/*
 * Keeps lists of a world's mesh renderers and particle systems and picks from them what the view
 * may show. Update reads the changes since its cursor and either rebuilds all lists or lets Place
 * route a changed object to a column's child or to the flat lists. Column children are merely
 * marked dirty there; Visible has their subtrees read later, through SortColumn or RefreshChild.
 * Visible also fills the list that Particles sorts and hands out, so a frame calls Update, Visible
 * and Particles in that order. Lookups by raw address are checked against object handles, since an
 * address can be used again.
 */
#include "engine/render/DrawIndex.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderables.h"

namespace engine {

namespace {

// Each object's own components of the kinds drawn.
template <class Fn>
void ForDrawn(GameObject& object, Fn&& fn) {
  for (const auto& c : object.Components()) {
    if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
      // The pointer of the other kind is null, so fn can tell the kinds apart by which one is set.
      // Children are left to the callers, which walk the subtree with their own stack.
      fn(r, static_cast<ParticleSystem*>(nullptr));
    } else if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) {
      fn(static_cast<MeshRenderer*>(nullptr), p);
    }
  }
}

}  // namespace

// Null gives null, so callers can pass the parent of a root unchecked. The handle is compared as
// well, because the map may still hold the address of a column that is gone.
DrawIndex::Column* DrawIndex::ColumnOf(const GameObject* object) {
  if (!object) return nullptr;
  auto it = columnByObject_.find(object);
  if (it == columnByObject_.end()) return nullptr;
  Column& c = columns_[it->second];
  return c.object.Get() == object ? &c : nullptr;
}

float DrawIndex::MeshRadius(const MeshRenderer& renderer) {
  if (!renderer.mesh) return 0;
  Radius& r = meshRadius_[renderer.mesh.get()];
  // The cache is keyed by address, and a new mesh may sit where a freed one was; the weak pointer
  // tells them apart and has the radius measured again.
  if (r.mesh.expired() || r.mesh.lock() != renderer.mesh) {
    r.mesh = renderer.mesh;
    float most = 0;
    // Squared lengths are compared and one root is taken at the end: a farthest point (3, 4, 0)
    // gives 25, then a radius of 5 around the mesh's origin.
    for (const Vec3& p : renderer.mesh->positions) most = std::max(most, p.SqrLength());
    r.radius = std::sqrt(most);
  }
  return r.radius;
}

void DrawIndex::Rebuild(World& world) {
  columns_.clear();
  columnByObject_.clear();
  flat_.clear();
  flatParticles_.clear();
  inFlat_.clear();
  for (GameObject* o : world.Objects()) {
    if (!o || o->IsTemplate() || o->IsRemoved() || o->Children().size() < kColumnChildren) continue;
    columnByObject_[o] = columns_.size();
    Column& c = columns_.emplace_back();
    c.object = o;
    c.unsorted = true;
  }
  for (Column& c : columns_) {
    GameObject* o = c.object.Get();
    if (!o) continue;
    c.children.reserve(o->Children().size());
    c.dirty.reserve(o->Children().size());
    c.byObject.reserve(o->Children().size());
    for (GameObject* child : o->Children()) {
      c.byObject[child] = c.children.size();
      c.children.emplace_back().object = child;
      // A new Child starts with its dirty flag set, so its index has to be listed by hand;
      // MarkDirty would see the flag and return.
      c.dirty.push_back(c.children.size() - 1);
    }
  }
  // AddFlat asks ColumnOf where to stop, so the columns must be registered before this walk from
  // the roots.
  for (GameObject* o : world.Objects())
    if (o && !o->IsTemplate() && !o->Parent()) AddFlat(*o);
  rebuild_ = false;
}

void DrawIndex::AddFlat(GameObject& top) {
  // The subtree, except what hangs under a column (the column's own entries hold it).
  std::vector<GameObject*> stack{&top};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    ForDrawn(*o, [&](MeshRenderer* r, ParticleSystem* p) {
      Component* c = r ? static_cast<Component*>(r) : p;
      if (!inFlat_.insert(c).second) {
        // Known: this very component, or a newcomer where one that went used to be.
        auto renew = [&](auto& list) {
          for (auto& e : list)
            if (static_cast<Component*>(e.component) == c && !e.owner) {
              e.owner = ObjectRef(o);
              e.order = c->CreationOrder();
            }
        };
        renew(flat_);
        renew(flatParticles_);
        return;
      }
      if (r) flat_.push_back({ObjectRef(o), r, r->CreationOrder()});
      if (p) flatParticles_.push_back({ObjectRef(o), p, p->CreationOrder()});
    });
    // The column object's own components were added just above; its children are what is left out.
    if (ColumnOf(o)) continue;
    for (GameObject* child : o->Children()) stack.push_back(child);
  }
}

// The flag mirrors membership in the dirty list, so several changes to one child in a frame queue
// a single refresh.
void DrawIndex::MarkDirty(Column& column, std::size_t index) {
  Child& child = column.children[index];
  if (child.dirty) return;
  child.dirty = true;
  column.dirty.push_back(index);
}

void DrawIndex::RemoveFromFlat(GameObject& top) {
  bool any = false;
  std::vector<GameObject*> stack{&top};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    ForDrawn(*o, [&](MeshRenderer* r, ParticleSystem* p) {
      // The erase stands before the || so that it runs for each component, even once one has been
      // found.
      any = inFlat_.erase(r ? static_cast<Component*>(r) : p) > 0 || any;
    });
    for (GameObject* child : o->Children()) stack.push_back(child);
  }
  if (!any) return;
  // The set was emptied of the subtree first, so one pass over each list drops the entries that
  // are no longer in it.
  auto gone = [&](const auto& e) { return inFlat_.count(e.component) == 0; };
  std::erase_if(flat_, gone);
  std::erase_if(flatParticles_, gone);
}

// Climbs until it meets an object whose parent is a column; that object is the child whose entry
// covers the changed one. With a tower as column, a ring under it and a mesh under the ring, a
// change to the mesh marks the ring. Without such an ancestor the object goes to the flat lists.
void DrawIndex::Place(GameObject& object) {
  for (GameObject* o = &object; o; o = o->Parent()) {
    Column* column = ColumnOf(o->Parent());
    if (!column) continue;
    auto it = column->byObject.find(o);
    if (it != column->byObject.end() && column->children[it->second].object.Get() == o) {
      MarkDirty(*column, it->second);
    } else {
      // The map now leads to the new slot. A slot left by something gone at the same address stays
      // in the list until SortColumn drops it.
      column->byObject[o] = column->children.size();
      column->children.emplace_back().object = o;
      column->dirty.push_back(column->children.size() - 1);
      column->unsorted = true;
    }
    // Moved in from outside: the column's entry holds it from now on.
    if (!inFlat_.empty()) RemoveFromFlat(object);
    return;
  }
  // A parent that grew into a column: sort everything out afresh once.
  if (const GameObject* parent = object.Parent();
      parent && !ColumnOf(parent) && parent->Children().size() >= kColumnChildren) {
    // Update stops going through the changes at this flag and rebuilds before it returns, so
    // nothing needs placing here.
    rebuild_ = true;
    return;
  }
  AddFlat(object);
}

void DrawIndex::RefreshChild(Column& column, Child& child) {
  child.dirty = false;
  // The old count leaves the column's total before the list is cleared. If the object is gone, the
  // early return below then leaves an empty child and a correct total.
  column.meshes -= child.meshes.size();
  child.meshes.clear();
  child.particles.clear();
  child.reach = 0;
  GameObject* top = child.object.Get();
  const GameObject* base = column.object.Get();
  if (!top || !base) return;
  child.key = top->LocalPosition().y;
  const Vec3 origin = base->Position();
  const Quat toLocal = base->Rotation().Inverse();
  const Vec3 axisPoint{0, child.key, 0};
  std::vector<GameObject*> stack{top};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    ForDrawn(*o, [&](MeshRenderer* r, ParticleSystem* p) {
      if (r) {
        child.meshes.push_back({ObjectRef(o), r, r->CreationOrder()});
        const Vec3 at = toLocal * (o->Position() - origin);
        // Offset from the axis point plus mesh radius gives a sphere that holds the mesh: 3 off
        // the axis with a radius of 1 needs a reach of 4. The largest over the subtree is kept.
        child.reach = std::max(child.reach, (at - axisPoint).Length() + MeshRadius(*r));
      }
      if (p) child.particles.push_back({ObjectRef(o), p, p->CreationOrder()});
    });
    for (GameObject* c : o->Children()) stack.push_back(c);
  }
  // A tower has thousands of these lists, most of them never refreshed again.
  child.meshes.shrink_to_fit();
  column.meshes += child.meshes.size();
  // Particles fly anywhere: a child that has some is never culled.
  if (!child.particles.empty()) child.reach = 1e30f;
}

void DrawIndex::SortColumn(Column& column) {
  // Dirty indices refer to the present order, so they must be used up before children are erased
  // or sorted.
  for (std::size_t i : column.dirty) RefreshChild(column, column.children[i]);
  column.dirty.clear();
  std::erase_if(column.children, [&](const Child& c) {
    if (c.object) return false;
    column.meshes -= c.meshes.size();
    return true;
  });
  for (Child& c : column.children)
    if (const GameObject* o = c.object.Get()) c.key = o->LocalPosition().y;
  // Highest first is what the binary search in Visible relies on.
  std::stable_sort(column.children.begin(), column.children.end(),
                   [](const Child& a, const Child& b) { return a.key > b.key; });
  column.byObject.clear();
  // The largest reach is worked out afresh here; between sorts Visible can just raise it, which
  // may widen the slice but cannot lose a child.
  column.maxReach = 0;
  for (std::size_t i = 0; i < column.children.size(); ++i) {
    column.byObject[column.children[i].object.Get()] = i;
    column.maxReach = std::max(column.maxReach, column.children[i].reach);
  }
  column.unsorted = false;
}

void DrawIndex::Update(World& world) {
  const World::ChangeSpan changes = world.ChangesSince(cursor_);
  // The cursor moves on even when a rebuild follows, since the rebuild reads the world as it is
  // now.
  cursor_ = world.JournalEnd();
  if (worldId_ != world.Id() || !changes.complete) {
    worldId_ = world.Id();
    Rebuild(world);
    return;
  }
  // What went goes first: a newcomer may sit at the address of something gone.
  bool pruneFlat = false;
  for (const Change* c = changes.begin; c != changes.end && !pruneFlat; ++c)
    pruneFlat = !c->object.Get() || (c->kinds & kChangeRemoved);
  if (pruneFlat) {
    auto dead = [&](const auto& e) {
      if (e.owner) return false;
      // Forgetting the address lets AddFlat take a later component there as new.
      inFlat_.erase(e.component);
      return true;
    };
    std::erase_if(flat_, dead);
    std::erase_if(flatParticles_, dead);
  }
  for (const Change* c = changes.begin; c != changes.end && !rebuild_; ++c) {
    GameObject* o = c->object.Get();
    if (!o || o->IsRemoved()) continue;
    if (c->kinds & (kChangeCreated | kChangeComponent | kChangeParent)) {
      Place(*o);
    } else if (c->kinds & kChangePose) {
      // A column or a root moving is read live; a move inside a column child changes its bound.
      for (GameObject* x = o; x && x->Parent(); x = x->Parent())
        if (Column* column = ColumnOf(x->Parent())) {
          auto it = column->byObject.find(x);
          if (it != column->byObject.end() && column->children[it->second].object.Get() == x) {
            MarkDirty(*column, it->second);
            if (x == o) column->unsorted = true;  // its height may have changed
          }
          break;
        }
    }
  }
  if (rebuild_) {
    Rebuild(world);
    return;
  }
  // Erasing shifts the positions of the columns behind, so the map is built again. A column that
  // falls below kColumnChildren stays a column until the next rebuild.
  std::erase_if(columns_, [](const Column& c) { return !c.object; });
  columnByObject_.clear();
  for (std::size_t i = 0; i < columns_.size(); ++i) columnByObject_[columns_[i].object.Get()] = i;
}

void DrawIndex::Visible(const ViewPlane planes[6], std::vector<MeshRenderer*>& out) {
  visible_.clear();
  particles_.clear();
  lastExamined_ = 0;
  lastSkipped_ = 0;
  // Flat entries are checked for being alive and searchable but not against the planes; culling is
  // for column children.
  for (const Entry<MeshRenderer>& e : flat_)
    if (const GameObject* o = e.owner.Get(); o && World::Searchable(*o)) visible_.emplace_back(e.order, e.component);
  for (const Entry<ParticleSystem>& e : flatParticles_)
    if (const GameObject* o = e.owner.Get(); o && World::Searchable(*o)) particles_.emplace_back(e.order, e.component);
  for (Column& column : columns_) {
    const GameObject* base = column.object.Get();
    if (!base || !World::Searchable(*base)) continue;
    if (column.unsorted) SortColumn(column);
    for (std::size_t i : column.dirty) {
      RefreshChild(column, column.children[i]);
      column.maxReach = std::max(column.maxReach, column.children[i].reach);
    }
    column.dirty.clear();
    // The slice of the axis (in local height) whose points lie within maxReach of the view.
    const Vec3 origin = base->Position();
    const Vec3 up = base->Rotation() * Vec3{0, 1, 0};
    float lo = -INFINITY, hi = INFINITY;
    for (int i = 0; i < 6; ++i) {
      const ViewPlane& p = planes[i];
      // Slope is how much the distance to the plane grows per unit of height. For an upright
      // column at the origin, the plane y - 10 and a maxReach of 2, slope is 1 and at is -8, so lo
      // becomes 8.
      const float slope = p.a * up.x + p.b * up.y + p.c * up.z;
      const float at = p.a * origin.x + p.b * origin.y + p.c * origin.z + p.d + column.maxReach;
      if (std::fabs(slope) < 1e-6f) {
        // An axis parallel to the plane lies wholly on one side; beyond maxReach outside, an
        // infinite lo leaves no child to look at.
        if (at < 0) lo = INFINITY;
        continue;
      }
      const float k = -at / slope;
      if (slope > 0) {
        lo = std::max(lo, k);
      } else {
        hi = std::min(hi, k);
      }
    }
    std::size_t looked = 0;
    if (!(lo <= hi)) {
      lastSkipped_ += column.meshes;
      continue;
    }
    // Children run from the highest key down: skip those above the slice, stop below it.
    auto first = std::lower_bound(column.children.begin(), column.children.end(), hi,
                                  [](const Child& c, float k) { return c.key > k; });
    // With keys 30, 20, 10, 0 and a slice from 8 to 22, the search lands on 20, the loop takes 20
    // and 10 and ends at 0.
    for (auto it = first; it != column.children.end() && it->key >= lo; ++it) {
      ++lastExamined_;
      const Child& child = *it;
      const GameObject* top = child.object.Get();
      if (!top) continue;  // gone; dropped at the next sort
      const Vec3 centre = origin + up * child.key;
      bool inside = true;
      // The slice used the column's largest reach; this tests the child's own. With a reach of 4,
      // a centre 3 outside a plane passes and one 5 outside fails.
      for (int i = 0; i < 6 && inside; ++i)
        inside = planes[i].a * centre.x + planes[i].b * centre.y + planes[i].c * centre.z + planes[i].d >= -child.reach;
      if (!inside) continue;
      looked += child.meshes.size();
      // Place marks the new home of a moved object, not the old one, so an entry may outlive the
      // move; the ancestry check filters it out.
      for (const Entry<MeshRenderer>& e : child.meshes)
        if (const GameObject* o = e.owner.Get(); o && World::Searchable(*o) && o->IsDescendantOf(*top))
          visible_.emplace_back(e.order, e.component);
      for (const Entry<ParticleSystem>& e : child.particles)
        if (const GameObject* o = e.owner.Get(); o && World::Searchable(*o)) particles_.emplace_back(e.order, e.component);
    }
    lastSkipped_ += column.meshes - std::min(looked, column.meshes);
  }
  // A column nested in another column's child has its renderers listed by both. Sorting by
  // creation order brings the repeats together for unique to drop.
  std::sort(visible_.begin(), visible_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  visible_.erase(std::unique(visible_.begin(), visible_.end()), visible_.end());
  out.clear();
  for (const auto& v : visible_) out.push_back(v.second);
}

void DrawIndex::Particles(std::vector<ParticleSystem*>& out) {
  // Works on what the last Visible gathered, and removes repeats in the same way.
  std::sort(particles_.begin(), particles_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  particles_.erase(std::unique(particles_.begin(), particles_.end()), particles_.end());
  out.clear();
  for (const auto& p : particles_) out.push_back(p.second);
}

}  // namespace engine
