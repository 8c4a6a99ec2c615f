/*
 * Owns the scene's objects, hands out the identities that handles check, and runs a frame's
 * callbacks in a fixed order. NewObject and Register give an object or component a slot and a
 * fresh serial. A component is created at once, at the end of the outermost Batch, or when its
 * object is first shown, and then waits for StartStep before per-frame calls reach it. Remove
 * marks a subtree, and the memory goes in DestroyRemoved near the frame's end, so pointers hold
 * while callbacks run. A requested scene load comes after that, through DoLoad.
 */
#include "engine/scene/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Assert.h"
#include "engine/core/Startup.h"

namespace engine {

namespace {
// Handles resolve through this world. It is set in the constructor and cleared last in the
// destructor, so handles can still be asked in the destructors of components and systems.
World* gCurrent = nullptr;
// Unique for the whole process: a handle from an earlier world can never match a newer thing.
std::uint64_t gNextSerial = 1;
}  // namespace

namespace detail {
GameObject* ResolveObject(std::uint32_t slot, std::uint64_t serial) {
  World* w = gCurrent;
  if (!w || slot >= w->objectSlots_.size()) return nullptr;
  // A reused slot has a new serial: a handle to slot 3 with serial 10 reads as nullptr once the
  // slot holds serial 25.
  const auto& s = w->objectSlots_[slot];
  return s.serial == serial ? s.object.get() : nullptr;
}
Component* ResolveComponent(std::uint32_t slot, std::uint64_t serial) {
  World* w = gCurrent;
  if (!w || slot >= w->componentSlots_.size()) return nullptr;
  const auto& s = w->componentSlots_[slot];
  return s.serial == serial ? s.component : nullptr;
}
}  // namespace detail

World& Component::GetWorld() const { return object_->GetWorld(); }

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && plain) ? plain : mangled;
  std::free(plain);
  return out;
}

World::World() {
  HELIX_ASSERT(gCurrent == nullptr, "only one world may be live at a time");
  gCurrent = this;
  static std::uint64_t nextId = 1;
  id_ = nextId++;
  log_.SetEcho(false);
  untagged_ = &InternTag(kUntagged);
}

World::~World() {
  // Objects (and so components) go before the systems they may talk to in their destructors.
  for (GameObject* o : objects_)
    if (o) o->removed_ = true;
  // The list is rebuilt from roots alone, kept ones and templates included, since DestroyObject
  // takes a root's subtree along.
  removed_.clear();
  for (GameObject* o : objects_)
    if (o && !o->parent_) removed_.push_back(o);
  DestroyRemoved();
  ordered_.clear();
  systems_.clear();
  gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }

// ---------------------------------------------------------------- systems

void World::SortSystems() const {
  // Never while hooks run: the loop in progress keeps the order it began with.
  if (!systemsChanged_ || systemLoops_ > 0) return;
  // Sorts indices, with ties left in the order the systems were made: phases kSound, kMotion,
  // kSound give 1, 0, 2.
  std::vector<std::size_t> made(systems_.size());
  for (std::size_t i = 0; i < made.size(); ++i) made[i] = i;
  std::stable_sort(made.begin(), made.end(), [this](std::size_t a, std::size_t b) {
    return systems_[a].phase < systems_[b].phase;
  });
  ordered_.clear();
  for (std::size_t i : made) ordered_.push_back(systems_[i].system.get());
  systemsChanged_ = false;
}

const std::vector<System*>& World::Systems() const {
  SortSystems();
  return ordered_;
}

template <class Hook>
void World::EachSystem(Hook&& hook) {
  if (systemsChanged_) SortSystems();  // most frames make no system
  // A count rather than a flag, so that loops can nest: sorting stays off until the outermost one
  // ends.
  ++systemLoops_;
  // By index over a list that does not change meanwhile: a system made by a hook (or by the
  // game code it calls) is sorted in before the next loop.
  for (std::size_t i = 0, n = ordered_.size(); i < n; ++i) hook(*ordered_[i]);
  --systemLoops_;
}

// ---------------------------------------------------------------- objects

const std::string& World::InternTag(std::string_view tag) {
  auto it = tagNames_.find(std::string(tag));
  // Objects keep the address of this string as their tag, so an entry must not move or go while
  // they use it.
  if (it == tagNames_.end()) it = tagNames_.emplace(tag).first;
  return *it;
}

GameObject& World::NewObject(SharedName name, GameObject* parent, bool isTemplate) {
  std::uint32_t slot;
  if (!freeObjectSlots_.empty()) {
    slot = freeObjectSlots_.back();
    freeObjectSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(objectSlots_.size());
    objectSlots_.emplace_back();
  }
  auto& s = objectSlots_[slot];
  s.object.reset(new GameObject(*this, std::move(name)));
  // The slot may be an old one, the serial never is; both are copied into the object before
  // Journal, which makes a handle from them.
  s.serial = gNextSerial++;
  GameObject& o = *s.object;
  o.slot_ = slot;
  o.serial_ = s.serial;
  o.template_ = isTemplate;
  o.listAt_ = static_cast<std::uint32_t>(objects_.size());
  objects_.push_back(&o);
  Journal(o, kChangeCreated);
  Tag(o);
  if (parent) o.SetParent(parent, false);
  return o;
}

GameObject& World::CreateObject(std::string_view name, GameObject* parent) {
  return NewObject(std::make_shared<const std::string>(name), parent, parent && parent->IsTemplate());
}

GameObject& World::CreateTemplate(std::string_view name) {
  return NewObject(std::make_shared<const std::string>(name), nullptr, true);
}

// Flag and pose are written directly and before Adopt, as Register looks at visibility; the
// version bump keeps a pose cached earlier from passing for the new one. An object's components
// are adopted before its children are copied, so they get smaller serials and come first wherever
// callbacks are sorted by creation.
GameObject& World::CopyTree(const GameObject& source, GameObject* parent) {
  GameObject& copy = NewObject(source.name_, parent, false);
  copy.SetTag(*source.tag_);
  copy.active_ = source.active_;
  copy.copy_ = true;
  copy.localPosition_ = source.localPosition_;
  copy.localRotation_ = source.localRotation_;
  ++copy.poseVersion_;
  copy.components_.reserve(source.components_.size());
  copy.children_.reserve(source.children_.size());
  for (const auto& c : source.components_) copy.Adopt(c->Clone());
  for (const GameObject* child : source.children_) CopyTree(*child, &copy);
  return copy;
}

GameObject& World::Instantiate(const GameObject& source, Vec3 position, Quat rotation,
                               GameObject* parent) {
  // Holds back creation until the root has its parent and world pose. The callbacks run as this
  // goes out of scope, before the caller gets the reference, unless an outer batch is open.
  Batch batch(*this);
  GameObject& root = CopyTree(source, nullptr);
  if (parent) root.SetParent(parent, false);
  root.SetPosition(position);
  root.SetRotation(rotation);
  return root;
}

// Marks the whole subtree at once but lists its top alone, as DestroyObject takes the children
// along. If a child is removed first and its parent later in the same frame, both are listed and
// DestroyRemoved skips the child.
void World::Remove(GameObject& object) {
  if (object.removed_) return;
  ++hierarchyRevision_;
  Journal(object, kChangeRemoved);
  removed_.push_back(&object);
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->removed_ = true;
    for (GameObject* child : o->children_) stack.push_back(child);
  }
}

void World::KeepAcrossLoads(GameObject& object) {
  // DoLoad checks the kept flag on roots, so the object becomes one; its subtree survives with it.
  if (object.parent_) object.SetParent(nullptr, true);
  object.kept_ = true;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  if (tag == kUntagged) {
    for (GameObject* o : objects_)
      if (o && *o->tag_ == tag && Searchable(*o)) return o;
    return nullptr;
  }
  auto it = tagged_.find(std::string(tag));
  if (it == tagged_.end()) return nullptr;
  for (GameObject* o : it->second)
    if (Searchable(*o)) return o;
  return nullptr;
}

void World::Tag(GameObject& object) {
  if (*object.tag_ == kUntagged) return;
  auto& list = tagged_[*object.tag_];
  // An old object can get a tag late, so it is inserted by serial to keep FindWithTag returning
  // the earliest: 6 goes between 4 and 9.
  auto at = std::upper_bound(list.begin(), list.end(), &object,
                             [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
  list.insert(at, &object);
}

void World::Untag(GameObject& object) {
  if (*object.tag_ == kUntagged) return;
  auto it = tagged_.find(*object.tag_);
  if (it == tagged_.end()) return;
  std::erase(it->second, &object);
  if (it->second.empty()) tagged_.erase(it);
}

GameObject* World::FindByName(std::string_view name) const {
  // Goes by creation order and does not look at the active flag, so hidden objects are found too.
  for (GameObject* o : objects_)
    if (o && !o->removed_ && !o->template_ && *o->name_ == name) return o;
  return nullptr;
}

std::size_t World::ObjectCount() const { return objects_.size() - objectHoles_; }

const std::vector<GameObject*>& World::Objects() const {
  if (objectHoles_ > 0) {
    std::erase(objects_, nullptr);
    // DestroyObject indexes by listAt_, so places are renumbered: in A, null, B the last moves
    // from 2 to 1. Entries shift, so this must not run inside a loop over objects_.
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->listAt_ = static_cast<std::uint32_t>(i);
    objectHoles_ = 0;
  }
  return objects_;
}

// ---------------------------------------------------------------- components

void World::Register(Component& c) {
  // Identity and list places come first, because OnCreate may run before this returns and may
  // itself use handles or add components.
  std::uint32_t slot;
  if (!freeComponentSlots_.empty()) {
    slot = freeComponentSlots_.back();
    freeComponentSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(componentSlots_.size());
    componentSlots_.emplace_back();
  }
  auto& s = componentSlots_[slot];
  s.component = &c;
  s.serial = gNextSerial++;
  c.slot_ = slot;
  c.serial_ = s.serial;
  c.listAt_ = static_cast<std::uint32_t>(components_.size());
  components_.push_back(&c);
  unsigned mask = c.CallbackMask();
  if (mask & Component::kHasFrame) {
    c.frameAt_ = static_cast<std::uint32_t>(frameList_.size());
    frameList_.push_back(&c);
  }
  if (mask & Component::kHasAfterFrame) {
    c.afterFrameAt_ = static_cast<std::uint32_t>(afterFrameList_.size());
    afterFrameList_.push_back(&c);
  }

  const GameObject& o = c.Object();
  if (o.template_ || o.removed_ || !o.ActiveInHierarchy()) return;  // created when shown
  if (batchDepth_ > 0) {
    waitingCreate_.emplace_back(&c);
  } else {
    Create(c);
  }
}

void World::Create(Component& c) {
  // Set before the callback, so that showing the object again from inside OnCreate does not create
  // it twice.
  c.created_ = true;
  waitingStart_.emplace_back(&c);
  Guard(c, "OnCreate", [&] { c.OnCreate(); });
}

// Goes by index, since the queue can grow meanwhile. If an OnCreate instantiates something, the
// end of that batch comes here again, runs the whole queue and clears it; created_ stops repeats
// and the outer loop then ends. A component hidden meanwhile is dropped here and found later by
// OnShown.
void World::CreateWaiting() {
  // Creation steps may add components of their own; those join the queue.
  for (std::size_t i = 0; i < waitingCreate_.size(); ++i) {
    Component* c = waitingCreate_[i].Get();
    if (c && !c->created_ && Searchable(c->Object())) Create(*c);
  }
  waitingCreate_.clear();
}

void World::OnShown(GameObject& object) {
  if (object.template_ || object.removed_) return;
  std::vector<GameObject*> stack{&object};
  std::vector<Component*> found;
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->active_) continue;
    for (auto& c : o->components_)
      if (!c->created_) found.push_back(c.get());
    for (GameObject* child : o->children_) stack.push_back(child);
  }
  // The stack visits siblings last to first, so creation order has to be restored.
  std::sort(found.begin(), found.end(),
            [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
  for (Component* c : found) {
    if (batchDepth_ > 0) {
      waitingCreate_.emplace_back(c);
    } else if (!c->created_) {
      Create(*c);
    }
  }
}

World::Batch::Batch(World& world) : world_(world) { ++world_.batchDepth_; }
World::Batch::~Batch() {
  if (--world_.batchDepth_ == 0) world_.CreateWaiting();
}

// ---------------------------------------------------------------- frame

void World::StartStep() {
  std::vector<Handle<Component>> later;
  // Components created during this step start in it too: keep going until none is left.
  while (!waitingStart_.empty()) {
    std::vector<Handle<Component>> batch;
    // Taking the queue leaves it empty for what OnStart creates. Those form the next round, so the
    // sort by age holds within a round, not across rounds.
    batch.swap(waitingStart_);
    std::vector<Component*> due;
    for (const auto& h : batch) {
      Component* c = h.Get();
      if (!c || c->started_) continue;
      if (c->enabled_ && Searchable(c->Object())) {
        // With nothing to call it starts where it stands, and the list to sort stays short (a
        // tower's segments are tens of thousands).
        if (c->CallbackMask() & Component::kHasStart) {
          due.push_back(c);
        } else {
          c->started_ = true;
        }
      } else {
        later.push_back(h);  // hidden or disabled: starts once it can
      }
    }
    std::sort(due.begin(), due.end(),
              [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
    for (Component* c : due) {
      if (c->started_) continue;
      c->started_ = true;
      Guard(*c, "OnStart", [&] { c->OnStart(); });
    }
  }
  waitingStart_.swap(later);
}

// The count is fixed first, so components made by a callback are not told of this report. Neither
// enabled_ nor started_ is checked, so a disabled component hears of it too.
void World::DeliverPause(bool paused) {
  std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->created_ && Searchable(c->Object()))
      Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

// BeginFrame decides how many physics steps run: 0.05 s at normal speed with nothing left over
// gives two of 0.02 s and keeps 0.01 s, while a short frame can have none.
void World::Frame(double realSeconds) {
  HELIX_ASSERT(!inFrame_, "World::Frame called from inside a frame");
  inFrame_ = true;
  // Unlocked however the frame ends, an exception escaping a system's hook included.
  struct Unlock {
    bool& locked;
    ~Unlock() { locked = false; }
  } unlock{inFrame_};
  startup::Phase phase("world frame");
  // 1. events
  int steps = time_.BeginFrame(realSeconds);
  for (bool paused : platform_.TakePauseReports()) DeliverPause(paused);
  EachSystem([this](System& s) { s.OnEvents(*this); });
  // 2. start
  StartStep();
  // 3. physics
  for (int i = 0; i < steps; ++i)
    EachSystem([this](System& s) { s.OnFixedStep(*this, Time::kFixedStep); });
  // 4. per-frame (components added during the loop wait for their start step)
  RunList(frameList_, frameShown_, frameShownRevision_, "OnFrame",
          [](Component& c) { c.OnFrame(); });
  // 5. after-frame
  RunList(afterFrameList_, afterFrameShown_, afterFrameShownRevision_, "OnAfterFrame",
          [](Component& c) { c.OnAfterFrame(); });
  // 6. end of frame: removals, then a requested load
  EachSystem([this](System& s) { s.OnFrameEnd(*this); });
  DestroyRemoved();
  if (!pendingScene_.empty()) {
    std::string name;
    // Emptied before the load, so that a LoadScene called while the new scene is built is kept for
    // the next frame's end.
    name.swap(pendingScene_);
    DoLoad(name);
  }
  TrimJournal();
}


// Visibility is worked out once per list and reused, across frames too, while the hierarchy
// revision and the list length stand. Adding a component does not raise the revision, hence the
// length check. The length is also fixed for the loop, so newcomers wait, and entries nulled by
// DestroyObject are passed over.
template <class Fn>
void World::RunList(std::vector<Component*>& list, std::vector<std::uint8_t>& shown,
                    std::uint64_t& shownRevision, const char* callback, Fn&& call) {
  std::size_t n = list.size();
  if (shownRevision != hierarchyRevision_ || shown.size() != n) {
    shown.resize(n);
    for (std::size_t i = 0; i < n; ++i) shown[i] = list[i] && Searchable(list[i]->Object()) ? 1 : 0;
    shownRevision = hierarchyRevision_;
  }
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->enabled_) continue;
    // A callback earlier in this loop may have hidden or removed something: then ask afresh.
    bool visible = shownRevision == hierarchyRevision_ ? shown[i] != 0 : Searchable(c->Object());
    if (visible) Guard(*c, callback, [&] { call(*c); });
  }
}

void World::DestroyRemoved() {
  // A destructor may remove further objects; they land in the emptied list and go in the next
  // round.
  while (!removed_.empty()) {
    std::vector<GameObject*> roots;
    roots.swap(removed_);
    for (GameObject* root : roots) {
      // A root may sit under a parent that was removed too; that parent takes it along.
      if (root->parent_ && root->parent_->removed_) continue;
      if (root->parent_) {
        auto& siblings = root->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
        root->parent_ = nullptr;
      }
      DestroyObject(*root);
    }
  }
  CloseHoles();
}

void World::CloseHoles() {
  // Closing costs a pass over the list: only once the holes are as many as what is left.
  auto close = [](std::vector<Component*>& list, std::size_t& holes, std::uint32_t Component::*at) {
    // With 200 entries, 99 holes are left alone and 100 are closed.
    if (holes < 64 || holes * 2 < list.size()) return false;
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->*at = static_cast<std::uint32_t>(i);
    holes = 0;
    return true;
  };
  close(components_, componentHoles_, &Component::listAt_);
  // Entries have moved, so the remembered flags no longer match by index; revision 0 makes RunList
  // work them out again even if the list grows back to its old length.
  if (close(frameList_, frameHoles_, &Component::frameAt_)) frameShownRevision_ = 0;
  if (close(afterFrameList_, afterFrameHoles_, &Component::afterFrameAt_)) afterFrameShownRevision_ = 0;
  if (objectHoles_ >= 64 && objectHoles_ * 2 >= objects_.size()) Objects();
}

void World::DestroyObject(GameObject& object) {
  // Children first, so that a component's destructor still finds its parent in place.
  std::vector<GameObject*> children = object.children_;
  for (GameObject* child : children) DestroyObject(*child);
  while (!object.components_.empty()) {
    Component* c = object.components_.back().get();
    // Places are nulled, not erased, so that the other components' stored indices stay right.
    components_[c->listAt_] = nullptr;
    ++componentHoles_;
    if (c->frameAt_ != Component::kNowhere) {
      frameList_[c->frameAt_] = nullptr;
      ++frameHoles_;
    }
    if (c->afterFrameAt_ != Component::kNowhere) {
      afterFrameList_[c->afterFrameAt_] = nullptr;
      ++afterFrameHoles_;
    }
    auto& cs = componentSlots_[c->slot_];
    cs.component = nullptr;
    // Cleared before the component is freed, so in its own destructor handles to it already read
    // as absent.
    cs.serial = 0;
    freeComponentSlots_.push_back(c->slot_);
    object.components_.pop_back();
  }
  Untag(object);
  objects_[object.listAt_] = nullptr;
  ++objectHoles_;
  // Copied out, as the object is gone after the reset; its slot is offered for reuse after that.
  std::uint32_t slot = object.slot_;
  auto& s = objectSlots_[slot];
  s.serial = 0;
  s.object.reset();
  freeObjectSlots_.push_back(slot);
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
  for (auto& s : scenes_) {
    HELIX_ASSERT(s.name != name, "scene registered twice");
    HELIX_ASSERT(s.buildIndex != buildIndex, "build index used twice");
  }
  scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool World::HasScene(std::string_view name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.name == name; });
}

void World::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    log_.Error("scene \"" + std::string(name) + "\" is not registered; load ignored");
    return;
  }
  // Takes effect at the end of a frame: a later request before then replaces it, while an unknown
  // name leaves it as it was.
  pendingScene_ = name;
}

void World::LoadScene(int buildIndex) {
  for (auto& s : scenes_)
    if (s.buildIndex == buildIndex) {
      pendingScene_ = s.name;
      return;
    }
  log_.Error("no scene has build index " + std::to_string(buildIndex) + "; load ignored");
}

bool World::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) {
    log_.Error("scene \"" + std::string(name) + "\" is not registered");
    return false;
  }
  if (inFrame_) {
#ifndef NDEBUG
    HELIX_ASSERT(!inFrame_, "LoadSceneNow during a frame would free its caller; LoadScene waits for the frame's end");
#endif
    log_.Error("scene \"" + std::string(name) + "\" asked to load at once during a frame; it loads at the frame's end");
    pendingScene_ = name;
    return true;
  }
  // Copied, because the view may point into a component that the load destroys before the name is
  // looked up.
  DoLoad(std::string(name));
  return true;
}

// Drops the roots that are not kept, templates included, then builds the new scene. The name must
// be a registered one, which callers check with HasScene. Scene name and index change before the
// builder runs, so it and the creation callbacks see the new ones.
void World::DoLoad(const std::string& name) {
  startup::Phase phase("scene", name);
  EachSystem([this](System& s) { s.OnSceneUnload(*this); });
  for (GameObject* o : objects_)
    if (o && !o->parent_ && !o->kept_) Remove(*o);
  DestroyRemoved();
  // Kept components that have not started stay in the queue; handles of destroyed ones are weeded
  // out.
  waitingStart_.erase(std::remove_if(waitingStart_.begin(), waitingStart_.end(),
                                     [](const Handle<Component>& h) { return !h; }),
                      waitingStart_.end());
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.name == name; });
  sceneName_ = it->name;
  sceneIndex_ = it->buildIndex;
  // Components wait until the builder has set everything up; their creation runs as this leaves
  // scope.
  Batch batch(*this);
  it->builder(*this);
}

void World::ReportException(Component& component, const char* callback, const char* what) {
  log_.Error("exception in " + component.TypeName() + "::" + callback + " on object '" +
             component.Object().Name() + "': " + what);
}

}  // namespace engine
