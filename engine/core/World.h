#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Tags.h"
#include "engine/core/Time.h"

namespace quench {

struct WorldSettings {
  uint64_t seed = 1;
  // Saved settings; a world made without a store uses one in memory.
  std::shared_ptr<SettingsStore> settings;
};

// Owns every scene object and runs the frame:
// (1) input, (2) pending starts, (3) owed fixed steps (fixed updates, systems' fixed step),
// (4) updates, (5) routines and delayed calls, (6) late updates and systems' late step,
// (7) systems' render, the GUI pass and systems' drawing over it, (8) destructions, then a
// requested scene change.
class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- objects ---
  GameObject& createObject(std::string name, Transform* parent = nullptr);
  // A deep copy of `original`'s tree: "(Clone)" appended to the root's name, references that
  // point into the copied tree remapped into the copy.
  GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  // Destruction happens at the end of the frame (or of the frame in which `delay` seconds of
  // scaled time have passed).
  void destroy(GameObject& object, float delay = 0);
  void destroy(Component& component, float delay = 0);
  void dontDestroyOnLoad(GameObject& object);

  // Building many objects at once (scene loads, copies): lifecycle calls are held back until
  // the outermost scope ends, then run for every new object in order.
  class BuildScope {
   public:
    explicit BuildScope(World& w);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };

  // Building a scene ahead of the frame that switches to it (asynchronous loads): while a
  // StageScope is open, new root objects and everything made below them are staged. Staged
  // objects are not roots, are found by no tag, name or path, and get no lifecycle calls, until
  // adoptStaged() (inside a BuildScope) makes them roots of the scene, in the order they were
  // made, with their awake and enable calls at the end of that scope; discardStaged() frees them.
  class StageScope {
   public:
    explicit StageScope(World& w) : world_(w) { world_.staging_ = true; }
    ~StageScope() { world_.staging_ = false; }
    StageScope(const StageScope&) = delete;
    StageScope& operator=(const StageScope&) = delete;

   private:
    World& world_;
  };
  void adoptStaged();
  void discardStaged();
  size_t stagedRootCount() const { return stagedRoots_.size(); }

  // --- look-ups ---
  // The first active object with this tag; nullptr if none (or if the tag is not in the list).
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // An active object by name, or by path from a root ("/Canvas/InfoDialog").
  GameObject* find(std::string_view nameOrPath) const;
  // Any object (active or not) by path from a root.
  GameObject* findByPath(std::string_view path) const;
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size() - stagedObjects_; }  ///< staged ones not counted
  // Active components of type T in every scene object, in scene order.
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* r : roots_) {
      auto part = r->getComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }

  // --- services ---
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  SettingsStore& settings() { return *settings_; }
  SceneManager& scenes() { return scenes_; }
  Scheduler& scheduler() { return scheduler_; }

  template <class S, class... Args>
  S& addSystem(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *s;
    systems_.push_back({typeid(S), std::move(s)});
    return ref;
  }
  // Every system, in the order they were added.
  template <class F>
  void forEachSystem(F&& f) const {
    for (auto& [type, s] : systems_) f(static_cast<const Subsystem&>(*s));
  }
  template <class S>
  S* findSystem() const {
    for (auto& [type, s] : systems_)
      if (type == typeid(S)) return static_cast<S*>(s.get());
    return nullptr;
  }

  // --- the frame ---
  // Runs one whole frame with `rawDelta` seconds of real time elapsed.
  void step(float rawDelta);
  // Set by the application when the game asks to quit.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- used by the scene loader and the engine's own components ---
  void unloadSceneObjects();  // destroys every object not marked to survive loads, now
  size_t behaviourCount(CallbackBit list) const;
  // Bumped whenever an object changes parent, for systems that cache what lies above an object.
  uint64_t hierarchyChangeCount() const { return hierarchyChanges_; }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;
  friend class Scheduler;
  friend class SceneManager;

  enum ListId { kListFixed, kListUpdate, kListLate, kListGui, kListCount };

  // The behaviours one callback visits, grouped by concrete type (groups in the order their
  // type first joined), so a pass calls one override many times in a row and reads only this
  // list and the objects it calls. Leavers leave a hole, closed at the end of the frame.
  // An entry is one word: the behaviour's address, with kNotStarted set until its start has
  // run (a copy of its own flag, so the walk skips without a look). A hole is kNotStarted
  // alone, so one test tells the walk whether to call.
  using ListEntry = uintptr_t;
  static constexpr ListEntry kNotStarted = 1;
  static constexpr ListEntry kHole = kNotStarted;
  static Behaviour* listed(ListEntry e) { return reinterpret_cast<Behaviour*>(e & ~kNotStarted); }
  struct TypeGroup {
    const ComponentType* type;
    std::vector<ListEntry> entries;
    size_t holes = 0;
  };
  struct UpdateList {
    std::vector<TypeGroup> groups;
    std::unordered_map<const ComponentType*, uint32_t> groupOf;
    size_t live = 0;
    uint64_t joins = 0;  ///< bumped whenever an entry is added, which may move a group's entries
  };

  GameObject& makeObject(std::string name, Transform* parent);
  void refreshActivation(GameObject& object);
  void syncBehaviour(Behaviour& b);
  void syncComponents(GameObject& object);
  void addToLists(Behaviour& b);
  void removeFromLists(Behaviour& b);
  void markStarted(Behaviour& b);
  void compactLists();
  template <class Fn>
  void forEachListed(ListId list, Fn fn);
  void runPendingStarts();
  void fixedStep();
  void endOfFrame();
  void destroyNow(GameObject& object);
  // Marks `root`'s tree as going and runs its disable and destroy callbacks, appending the
  // tree's objects (parents first) to `nodes`; releaseObjects frees them afterwards.
  void retireTree(GameObject& root, std::vector<GameObject*>& nodes);
  void releaseObjects(const std::vector<GameObject*>& nodes);
  void destroyComponentNow(Component& component);
  void detach(GameObject& object);
  void indexTag(GameObject& object, std::string_view oldTag);
  bool isStaged(const GameObject& object) const { return object.stageBatch_ != 0 && object.stageBatch_ == stagedBatch_; }
  GameObject& copyTree(const GameObject& src, Transform* parent, std::vector<std::pair<Object*, Object*>>& map);

  Time time_;
  Input input_;
  Random random_;
  std::shared_ptr<SettingsStore> settings_;
  Scheduler scheduler_;
  SceneManager scenes_;
  std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> systems_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::array<std::vector<GameObject*>, kTags.size()> tagged_;
  std::array<UpdateList, kListCount> lists_;
  std::vector<size_t> passSizes_;  ///< each group's size as the current pass began
  std::vector<Ref<Behaviour>> pendingStarts_;
  std::vector<ObjectId> pendingDestroy_;
  int buildDepth_ = 0;
  std::vector<Ref<GameObject>> builtRoots_;
  bool staging_ = false;
  uint32_t stagedBatch_ = 0;  ///< the staged build not yet adopted (0: none)
  uint32_t nextBatch_ = 1;
  std::vector<GameObject*> stagedRoots_;
  size_t stagedObjects_ = 0;
  // Staged objects by tag, kept as tagged_ is, so adopting them appends each list whole.
  std::array<std::vector<GameObject*>, kTags.size()> stagedTagged_;
  double fixedAccumulator_ = 0;
  uint64_t hierarchyChanges_ = 0;
  bool quitRequested_ = false;
};

}  // namespace quench
