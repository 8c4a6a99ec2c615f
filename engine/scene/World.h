#pragma once
// The world: every scene object, the frame, the scene loader, and the services a component can
// reach (time, random, log, preferences, input, platform, resources).
//
// One world is live at a time (World::Current()); weak handles resolve against it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Resources.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/System.h"
#include "engine/scene/Time.h"

namespace engine {

/// What happened to an object, as the world's change journal records it (bits, or-ed together).
enum ChangeKind : std::uint8_t {
  kChangePose = 1u << 0,     ///< its local position or rotation (so its subtree's world poses)
  kChangeShown = 1u << 1,    ///< its own active flag
  kChangeParent = 1u << 2,   ///< it moved under another parent
  kChangeRemoved = 1u << 3,  ///< it (with its subtree) was marked for removal
  kChangeCreated = 1u << 4,  ///< it was created (a copy's objects each get one)
  kChangeComponent = 1u << 5,  ///< a component was added to it
};

/// One entry of the change journal: the root of a subtree that changed.
struct Change {
  Handle<GameObject> object;  ///< absent once the object is gone
  std::uint8_t kinds = 0;     ///< ChangeKind bits
};

/// Builds a scene: creates its objects and sets their components' fields, as a scene editor would.
using SceneBuilder = std::function<void(World&)>;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The live world, or nullptr.
  static World* Current();
  /// Unique for the whole process, so that a reader can tell a new world from an old one.
  std::uint64_t Id() const { return id_; }

  // ---- services (each lives as long as the world) ----
  Time& GetTime() { return time_; }
  Random& GetRandom() { return random_; }
  Log& GetLog() { return log_; }
  PrefStore& Prefs() { return prefs_; }
  Input& GetInput() { return input_; }
  Platform& GetPlatform() { return platform_; }
  Resources& GetResources() { return resources_; }

  // ---- objects ----
  /// A new shown object at the origin, under `parent` when given. Valid until it is removed.
  GameObject& CreateObject(std::string_view name, GameObject* parent = nullptr);
  /// A new template root: an inert tree that is only ever copied.
  GameObject& CreateTemplate(std::string_view name);
  /// A copy of `source`'s tree with its components, its root at a world position and rotation and
  /// under `parent` when given. The copies' creation steps run at once (if shown).
  GameObject& Instantiate(const GameObject& source, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr);
  /// Marks an object and its subtree for removal at the end of the frame. Twice is harmless.
  void Remove(GameObject& object);
  /// Keeps a root object (with its subtree) across scene loads; a child is moved to the root.
  void KeepAcrossLoads(GameObject& object);

  /// The first shown, unremoved component of type T in creation order, or nullptr.
  template <class T>
  T* FindFirst() const {
    for (Component* c : components_)
      if (c && Searchable(c->Object()))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  /// Every shown, unremoved component of type T in creation order.
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && Searchable(c->Object()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  /// The first shown, unremoved object with `tag` in creation order, or nullptr.
  GameObject* FindWithTag(std::string_view tag) const;
  /// The first unremoved, non-template object named `name` (shown or not), or nullptr.
  GameObject* FindByName(std::string_view name) const;
  /// Every live object in creation order (templates included); valid until the next creation.
  const std::vector<GameObject*>& Objects() const;
  std::size_t ObjectCount() const;
  /// Changes whenever an object is shown, hidden, reparented or removed, so that systems can
  /// skip re-checking what cannot have changed.
  std::uint64_t HierarchyRevision() const { return hierarchyRevision_; }

  // ---- change journal ----
  /// A reader's place in the change journal: the number of records before it.
  using JournalCursor = std::uint64_t;
  /// The records made after `cursor`, oldest first; valid until the next change.
  struct ChangeSpan {
    const Change* begin = nullptr;
    const Change* end = nullptr;
    /// False when older records were dropped before the reader caught up (it must re-read all).
    bool complete = true;
  };
  /// What changed since `cursor`: systems re-read only those subtrees instead of everything.
  ChangeSpan ChangesSince(JournalCursor cursor) const;
  /// The cursor after the newest record (from here on, what changes gets records of its own).
  JournalCursor JournalEnd() const {
    journalSealed_ = journal_.size();
    return journalBase_ + journal_.size();
  }

  // ---- creation batches ----
  /// While a batch is open, creation steps wait; they run, in creation order, when the last
  /// batch closes. Scene builds run inside one; tests that wire objects by hand can use one too.
  class Batch {
   public:
    explicit Batch(World& world);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    World& world_;
  };

  // ---- scenes ----
  void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
  /// Asks for a scene load; it takes effect at the end of the current frame (the rest of the
  /// caller's operation still runs). An unknown name is an error line and nothing else.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  /// Loads a scene at once (start-up, tests). False when no such scene is registered. Outside a
  /// frame only: from inside one it would free the very callback that asked, so a debug build
  /// stops with a message and a release build loads it at the frame's end, as LoadScene() does
  /// (with an error line).
  bool LoadSceneNow(std::string_view name);
  const std::string& SceneName() const { return sceneName_; }
  int SceneBuildIndex() const { return sceneIndex_; }
  bool HasScene(std::string_view name) const;

  // ---- the frame ----
  /// Runs one frame of `realSeconds` (the headless backend passes exactly 1/60). The world is
  /// locked while it runs: a frame run from inside one stops the program with a message.
  void Frame(double realSeconds);
  /// True while a frame runs (its callbacks, systems and end included).
  bool InFrame() const { return inFrame_; }
  /// Frames begun so far.
  long long FrameNumber() const { return time_.FrameCount(); }

  // ---- systems ----
  /// The system of type T, made on first use (the game host makes the engine's with the world);
  /// lives as long as the world. Its hooks run in its phase (T::kPhase) within each step, from
  /// the step after it was made.
  template <class T>
  T& GetSystem() {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    if (it != systemIndex_.end()) return static_cast<T&>(*systems_[it->second].system);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    systemIndex_.emplace(std::type_index(typeid(T)), systems_.size());
    systems_.push_back({std::move(owned), T::kPhase});
    systemsChanged_ = true;
    return ref;
  }
  /// The system of type T if it exists, else nullptr.
  template <class T>
  T* FindSystem() const {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].system.get());
  }
  /// Every system, in the order their hooks run within a step (by phase, then as they were
  /// made); valid until a system is made.
  const std::vector<System*>& Systems() const;

  /// Runs `fn` as a callback of `component`: an exception escaping it becomes an error line
  /// naming the object and the component, and the frame goes on.
  template <class Fn>
  void Guard(Component& component, const char* callback, Fn&& fn) {
    try {
      fn();
    } catch (const LoggedError&) {
      // Its line is in the log already.
    } catch (const std::exception& e) {
      ReportException(component, callback, e.what());
    } catch (...) {
      ReportException(component, callback, "unknown exception");
    }
  }

  /// True when an object takes part in searches and callbacks: shown, not removed, not a template.
  static bool Searchable(const GameObject& o) {
    return !o.IsRemoved() && !o.IsTemplate() && o.ActiveInHierarchy();
  }

 private:
  friend class GameObject;
  friend GameObject* detail::ResolveObject(std::uint32_t, std::uint64_t);
  friend Component* detail::ResolveComponent(std::uint32_t, std::uint64_t);

  struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    std::uint64_t serial = 0;
  };
  struct ComponentSlot {
    Component* component = nullptr;
    std::uint64_t serial = 0;
  };

  GameObject& NewObject(SharedName name, GameObject* parent, bool isTemplate);
  /// The world's one copy of `tag`, valid as long as the world.
  const std::string& InternTag(std::string_view tag);
  GameObject& CopyTree(const GameObject& source, GameObject* parent);
  void Register(Component& component);
  void Create(Component& component);
  void CreateWaiting();
  void OnShown(GameObject& object);
  void StartStep();
  void DeliverPause(bool paused);
  void DestroyRemoved();
  void DestroyObject(GameObject& object);
  void CloseHoles();
  void DoLoad(const std::string& name);
  void Tag(GameObject& object);
  void Untag(GameObject& object);
  void ReportException(Component& component, const char* callback, const char* what);
  void Journal(GameObject& object, std::uint8_t kinds);
  void TrimJournal();
  template <class Fn>
  void RunList(std::vector<Component*>& list, std::vector<std::uint8_t>& shown,
               std::uint64_t& shownRevision, const char* callback, Fn&& call);

  Time time_;
  Random random_;
  Log log_;
  PrefStore prefs_{log_};
  Input input_;
  Platform platform_;
  Resources resources_{log_};

  std::vector<ObjectSlot> objectSlots_;
  std::vector<ComponentSlot> componentSlots_;
  std::vector<std::uint32_t> freeObjectSlots_;
  std::vector<std::uint32_t> freeComponentSlots_;
  // In creation order. A removal leaves a hole (nullptr), so that it costs what it removes; the
  // holes are closed once they are many (objects: when someone asks for the list).
  mutable std::vector<GameObject*> objects_;
  std::vector<Component*> components_;
  std::vector<Component*> frameList_;     // components with OnFrame
  std::vector<Component*> afterFrameList_;
  mutable std::size_t objectHoles_ = 0;
  std::size_t componentHoles_ = 0, frameHoles_ = 0, afterFrameHoles_ = 0;
  // Whether each entry's object was shown at hierarchy revision *Revision_: most frames change
  // nothing above the thousands of ring components, so the walk up to the root is skipped.
  std::vector<std::uint8_t> frameShown_, afterFrameShown_;
  std::uint64_t frameShownRevision_ = 0, afterFrameShownRevision_ = 0;
  // Tagged objects by tag, in creation order, so that a per-frame tag search costs little in a
  // world of thousands of untagged segments.
  std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
  std::unordered_set<std::string> tagNames_;  // every tag given so far, for GameObject::tag_
  const std::string* untagged_ = nullptr;
  std::vector<Handle<Component>> waitingCreate_;
  std::vector<Handle<Component>> waitingStart_;
  std::vector<GameObject*> removed_;
  std::uint64_t hierarchyRevision_ = 1;
  // Subtrees changed, in order; the oldest go once the journal is long (slow readers re-read all).
  std::vector<Change> journal_;
  JournalCursor journalBase_ = 0;
  std::uint64_t id_ = 0;
  mutable std::size_t journalSealed_ = 0;  // records before it have been read: never merged into
  int batchDepth_ = 0;
  bool inFrame_ = false;

  struct SceneEntry {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  std::vector<SceneEntry> scenes_;
  std::string sceneName_;
  int sceneIndex_ = -1;
  std::string pendingScene_;

  struct SystemEntry {
    std::unique_ptr<System> system;
    SystemPhase phase;
  };
  /// Runs `hook` on every system in phase order; a system made meanwhile waits for the next.
  template <class Hook>
  void EachSystem(Hook&& hook);
  void SortSystems() const;

  std::vector<SystemEntry> systems_;  // as they were made
  std::unordered_map<std::type_index, std::size_t> systemIndex_;
  mutable std::vector<System*> ordered_;  // by phase, then as they were made
  mutable bool systemsChanged_ = false;
  int systemLoops_ = 0;  // hooks running now
};

}  // namespace engine
