#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"

namespace quench {

namespace {
constexpr CallbackBit kListBits[] = {kCbFixedUpdate, kCbUpdate, kCbLateUpdate, kCbOnGUI};
// How many entries ahead of the call the walk asks for a behaviour's memory.
constexpr size_t kPrefetchAhead = 16;

// Removes the one entry `item` from an index. Whole scenes are torn down front to back (unload)
// or back to front (shutdown), so the item is nearly always near one end: searching from both
// ends at once keeps unloading n objects linear instead of quadratic.
template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
  if (list.empty()) return;
  for (size_t lo = 0, hi = list.size() - 1; lo <= hi; ++lo, --hi) {
    if (list[hi] == item) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(hi));
      return;
    }
    if (list[lo] == item) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(lo));
      return;
    }
    if (hi == 0) return;
  }
}
}  // namespace

World::World(WorldSettings settings)
    : random_(settings.seed),
      settings_(settings.settings ? std::move(settings.settings) : std::make_shared<MemorySettingsStore>()),
      scheduler_(*this),
      scenes_(*this) {}

World::~World() {
  discardStaged();
  // Tear down like a scene unload, so behaviours get their disable and destroy callbacks.
  while (!roots_.empty()) destroyNow(*roots_.back());
  systems_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& World::makeObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& go = *owned;
  go.worldSlot_ = objects_.size();
  objects_.push_back(std::move(owned));
  const bool staged = parent ? isStaged(parent->gameObject()) : staging_;
  // Staged objects join the tag lists when they are adopted.
  (staged ? stagedTagged_ : tagged_)[0].push_back(&go);
  if (parent) {
    go.transform_->parent_ = parent;
    parent->children_.push_back(go.transform_);
  } else if (staged) {
    stagedRoots_.push_back(&go);
  } else {
    roots_.push_back(&go);
  }
  if (staged) {
    // Held back like a build's objects, until the scope around the adoption ends.
    if (stagedBatch_ == 0) stagedBatch_ = nextBatch_++;
    go.stageBatch_ = stagedBatch_;
    go.pendingBuild_ = true;
    ++stagedObjects_;
  } else if (buildDepth_ > 0) {
    go.pendingBuild_ = true;
    if (!parent || !parent->gameObject().pendingBuild_) builtRoots_.push_back(&go);
  }
  return go;
}

GameObject& World::createObject(std::string name, Transform* parent) {
  GameObject& go = makeObject(std::move(name), parent);
  refreshActivation(go);
  return go;
}

World::BuildScope::BuildScope(World& w) : world_(w) { ++world_.buildDepth_; }

World::BuildScope::~BuildScope() {
  if (--world_.buildDepth_ > 0) return;
  auto roots = std::move(world_.builtRoots_);
  world_.builtRoots_.clear();
  // First mark every new object built, then run lifecycles: awake of one object may look up
  // another that was built with it.
  std::vector<GameObject*> stack;
  for (auto& r : roots)
    if (GameObject* go = r.get()) stack.push_back(go);
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    go->pendingBuild_ = false;
    for (Transform* c : go->transform_->children_) stack.push_back(&c->gameObject());
  }
  for (auto& r : roots)
    if (GameObject* go = r.get()) world_.refreshActivation(*go);
}

GameObject& World::copyTree(const GameObject& src, Transform* parent, std::vector<std::pair<Object*, Object*>>& map) {
  GameObject& dst = makeObject(src.name_, parent);
  dst.activeSelf_ = src.activeSelf_;
  if (src.tag_ != dst.tag_) dst.setTag(src.tag_);
  Transform& st = *src.transform_;
  Transform& dt = *dst.transform_;
  dt.localPosition_ = st.localPosition_;
  dt.localRotation_ = st.localRotation_;
  dt.localScale_ = st.localScale_;
  dt.markWorldDirty();
  map.emplace_back(const_cast<GameObject*>(&src), &dst);
  map.emplace_back(&st, &dt);
  for (size_t i = 1; i < src.components_.size(); ++i) {
    const Component& c = *src.components_[i];
    if (c.destroying_) continue;
    const ComponentType& type = c.type();
    if (!type.create) {
      Log::error("Copy of \"" + src.name_ + "\" leaves out its " + type.name + ": that type cannot be created by name.");
      continue;
    }
    std::unique_ptr<Component> copy = type.create();
    copyDescribedFields(type, *copy, c);
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) static_cast<Behaviour&>(*copy).enabled_ = b->enabled_;
    map.emplace_back(const_cast<Component*>(&c), copy.get());
    dst.attach(std::move(copy), type);
  }
  for (Transform* child : st.children_) copyTree(child->gameObject(), &dt, map);
  return dst;
}

GameObject& World::instantiate(const GameObject& original, Transform* parent) {
  BuildScope scope(*this);
  std::vector<std::pair<Object*, Object*>> pairs;
  GameObject& root = copyTree(original, parent, pairs);
  root.name_ += "(Clone)";
  std::unordered_map<Object*, Object*> map(pairs.begin(), pairs.end());
  auto remap = [&](Object* target) -> Object* {
    auto it = map.find(target);
    return it == map.end() ? target : it->second;
  };
  for (auto& [from, to] : pairs)
    if (auto* c = dynamic_cast<Component*>(to); c && !dynamic_cast<Transform*>(c)) remapReferences(c->type(), *c, remap);
  return root;
}

GameObject& World::instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  BuildScope scope(*this);
  GameObject& root = instantiate(original, parent);
  root.transform().setPositionAndRotation(position, rotation);
  return root;
}

void World::destroy(GameObject& object, float delay) {
  if (delay > 0) {
    scheduler_.destroyLater(object.id(), delay);
  } else {
    pendingDestroy_.push_back(object.id());
  }
}

void World::destroy(Component& component, float delay) {
  if (dynamic_cast<Transform*>(&component)) {
    Log::error("The transform of \"" + component.gameObject().name() +
               "\" cannot be destroyed on its own; destroy the object instead.");
    return;
  }
  if (delay > 0) {
    scheduler_.destroyLater(component.id(), delay);
  } else {
    pendingDestroy_.push_back(component.id());
  }
}

void World::dontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().survivesLoads_ = true; }

// ---------------------------------------------------------------- activation and lifecycle

void World::refreshActivation(GameObject& root) {
  if (root.pendingBuild_) return;
  Transform* parent = root.transform_->parent_;
  bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
  bool want = root.activeSelf_ && parentActive && !root.destroying_;
  if (want == root.activeInHierarchy_) return;

  // Whether a node flips depends on its own flags alone, so each is set as the walk reaches it.
  // The walk runs no callbacks, so one stack per thread serves every call (a scene switch makes
  // thousands, one per root).
  thread_local std::vector<GameObject*> stack;
  stack.clear();
  stack.push_back(&root);
  std::vector<Ref<GameObject>> refs;
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    bool flips = want ? (go->activeSelf_ && !go->activeInHierarchy_) : go->activeInHierarchy_;
    if (!flips) continue;
    go->activeInHierarchy_ = want;
    refs.emplace_back(go);
    auto& kids = go->transform_->children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (auto& r : refs) {
    GameObject* go = r.get();
    if (!go) continue;
    if (!want) {
      for (auto& c : go->components_)
        if (c->type().isBehaviour) scheduler_.stopAll(static_cast<Behaviour&>(*c));
    }
    syncComponents(*go);
  }
}

void World::syncComponents(GameObject& go) {
  // Gathered first: a callback may add or remove components. Most objects have a few
  // behaviours, which fit on the stack.
  constexpr size_t kOnStack = 8;
  Ref<Behaviour> first[kOnStack];
  std::vector<Ref<Behaviour>> rest;
  size_t n = 0;
  for (auto& c : go.components_) {
    if (!c->type().isBehaviour) continue;
    auto* b = static_cast<Behaviour*>(c.get());
    if (n < kOnStack) {
      first[n++] = b;
    } else {
      rest.emplace_back(b);
    }
  }
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = first[i].get()) syncBehaviour(*b);
  for (auto& r : rest)
    if (Behaviour* b = r.get()) syncBehaviour(*b);
}

void World::syncBehaviour(Behaviour& b) {
  GameObject& go = b.gameObject();
  if (go.pendingBuild_) return;
  const uint32_t mask = b.type().callbacks;
  auto active = [&] { return go.activeInHierarchy_ && !go.destroying_ && !b.destroying_; };
  if (active() && !b.awoken_) {
    b.awoken_ = true;
    if (mask & kCbAwake) b.awake();
  }
  bool want = active() && b.enabled_;
  if (want && !b.live_) {
    b.live_ = true;
    addToLists(b);
    if (!b.started_ && !b.startQueued_) {
      b.startQueued_ = true;
      pendingStarts_.emplace_back(&b);
    }
    b.subscriptions_.connectAll();
    if (mask & kCbOnEnable) b.onEnable();
  } else if (!want && b.live_) {
    b.live_ = false;
    removeFromLists(b);
    b.subscriptions_.disconnectAll();
    if (mask & kCbOnDisable) b.onDisable();
  }
}

void World::addToLists(Behaviour& b) {
  const uint32_t mask = b.type().callbacks;
  for (int l = 0; l < kListCount; ++l) {
    if (!(mask & kListBits[l]) || b.listSlot_[l] >= 0) continue;
    UpdateList& list = lists_[l];
    auto [it, added] = list.groupOf.try_emplace(&b.type(), static_cast<uint32_t>(list.groups.size()));
    if (added) list.groups.push_back(TypeGroup{&b.type(), {}, 0});
    TypeGroup& group = list.groups[it->second];
    b.listGroup_[l] = it->second;
    b.listSlot_[l] = static_cast<int32_t>(group.entries.size());
    group.entries.push_back(reinterpret_cast<ListEntry>(&b) | (b.started_ ? 0 : kNotStarted));
    ++list.live;
    ++list.joins;
  }
}

void World::removeFromLists(Behaviour& b) {
  for (int l = 0; l < kListCount; ++l) {
    if (b.listSlot_[l] < 0) continue;
    TypeGroup& group = lists_[l].groups[b.listGroup_[l]];
    group.entries[static_cast<size_t>(b.listSlot_[l])] = kHole;
    ++group.holes;
    --lists_[l].live;
    b.listSlot_[l] = -1;
  }
}

void World::markStarted(Behaviour& b) {
  b.started_ = true;
  for (int l = 0; l < kListCount; ++l)
    if (b.listSlot_[l] >= 0) lists_[l].groups[b.listGroup_[l]].entries[static_cast<size_t>(b.listSlot_[l])] &= ~kNotStarted;
}

void World::compactLists() {
  for (int l = 0; l < kListCount; ++l) {
    for (TypeGroup& group : lists_[l].groups) {
      if (group.holes == 0) continue;
      size_t out = 0;
      for (const ListEntry e : group.entries) {
        if (e == kHole) continue;
        listed(e)->listSlot_[l] = static_cast<int32_t>(out);
        group.entries[out++] = e;
      }
      group.entries.resize(out);
      group.holes = 0;
    }
  }
}

size_t World::behaviourCount(CallbackBit bit) const {
  for (int l = 0; l < kListCount; ++l)
    if (kListBits[l] == bit) return lists_[l].live;
  return 0;
}

template <class Fn>
void World::forEachListed(ListId id, Fn fn) {
  // Behaviours enabled during the pass join at the end of their group (or a new group) and
  // wait for the next pass, whichever group they join: the pass covers what was listed when
  // it began.
  UpdateList& list = lists_[id];
  passSizes_.clear();
  for (const TypeGroup& group : list.groups) passSizes_.push_back(group.entries.size());
  for (size_t g = 0; g < passSizes_.size(); ++g) {
    const size_t n = passSizes_[g];
    const ListEntry* entries = list.groups[g].entries.data();
    const uint64_t joins = list.joins;
    const auto visit = [&](size_t i) {
      const ListEntry e = entries[i];
      if (e & kNotStarted) return;  // not started yet, or a hole
      fn(*reinterpret_cast<Behaviour*>(e));
      // A callback that listed a behaviour may have moved the entries: find them again.
      if (list.joins != joins) [[unlikely]] entries = list.groups[g].entries.data();
    };
    // Large scenes outgrow the caches: the walk asks for each object a few calls ahead, so its
    // memory is on its way while the calls before it run.
    size_t i = 0;
    for (; i + kPrefetchAhead < n; ++i) {
      __builtin_prefetch(reinterpret_cast<const void*>(entries[i + kPrefetchAhead]));
      visit(i);
    }
    for (; i < n; ++i) visit(i);
  }
}

void World::runPendingStarts() {
  while (!pendingStarts_.empty()) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& r : batch) {
      Behaviour* b = r.get();
      if (!b) continue;
      b->startQueued_ = false;
      if (b->started_ || !b->live_) continue;
      markStarted(*b);
      if (b->type().callbacks & kCbStart) b->start();
    }
  }
}

// ---------------------------------------------------------------- destruction

void World::detach(GameObject& go) {
  Transform& t = *go.transform_;
  if (t.parent_) {
    eraseOne(t.parent_->children_, &t);
    t.parent_ = nullptr;
    t.markWorldDirty();
  } else {
    eraseOne(roots_, &go);
  }
}

void World::destroyNow(GameObject& root) {
  if (root.destroying_) return;
  std::vector<GameObject*> nodes;
  retireTree(root, nodes);
  detach(root);
  for (GameObject* go : nodes) {
    auto idx = tagIndex(go->tag_);
    if (idx) eraseOne((isStaged(*go) ? stagedTagged_ : tagged_)[*idx], go);
  }
  releaseObjects(nodes);
}

void World::retireTree(GameObject& root, std::vector<GameObject*>& nodes) {
  const size_t first = nodes.size();
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    nodes.push_back(go);
    for (Transform* c : go->transform_->children_) stack.push_back(&c->gameObject());
  }
  const auto tree = [&] { return std::span(nodes).subspan(first); };
  for (GameObject* go : tree()) {
    go->destroying_ = true;
    for (auto& c : go->components_) c->destroying_ = true;
  }
  // Disable, then destroy, as a deactivation would.
  for (GameObject* go : tree()) {
    for (size_t i = 0; i < go->components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) {
        scheduler_.stopAll(*b);
        syncBehaviour(*b);
      }
  }
  for (GameObject* go : tree())
    for (size_t i = 0; i < go->components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get()); b && b->awoken_) {
        b->awoken_ = false;
        if (b->type().callbacks & kCbOnDestroy) b->onDestroy();
      }
}

void World::releaseObjects(const std::vector<GameObject*>& nodes) {
  // Children before parents, so nothing points at freed memory while it is released.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    GameObject* go = *it;
    size_t slot = go->worldSlot_;
    std::swap(objects_[slot], objects_.back());
    objects_[slot]->worldSlot_ = slot;
    objects_.pop_back();
  }
}

void World::destroyComponentNow(Component& c) {
  if (c.destroying_) return;
  GameObject& go = c.gameObject();
  c.destroying_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    scheduler_.stopAll(*b);
    syncBehaviour(*b);
    if (b->awoken_ && (b->type().callbacks & kCbOnDestroy)) b->onDestroy();
  }
  std::erase_if(go.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void World::adoptStaged() {
  const auto roots = std::move(stagedRoots_);
  stagedRoots_.clear();
  stagedObjects_ = 0;
  // The whole build stops being staged at once: built over many frames, its objects are cold in
  // memory by the switch, and a walk over them here would cost the switching frame dearly.
  stagedBatch_ = 0;
  // In the order their tags were set, as after a build in one go.
  for (size_t t = 0; t < tagged_.size(); ++t) {
    tagged_[t].insert(tagged_[t].end(), stagedTagged_[t].begin(), stagedTagged_[t].end());
    stagedTagged_[t].clear();
  }
  roots_.insert(roots_.end(), roots.begin(), roots.end());
  // Their awake and enable calls come at the end of the build scope around this adoption;
  // without one, now.
  BuildScope scope(*this);
  builtRoots_.insert(builtRoots_.end(), roots.begin(), roots.end());
}

void World::discardStaged() {
  if (stagedRoots_.empty()) return;
  const auto roots = std::move(stagedRoots_);
  stagedRoots_.clear();
  // They never woke, so retiring them calls nothing; it only marks them going.
  std::vector<GameObject*> nodes;
  for (GameObject* r : roots) retireTree(*r, nodes);
  stagedObjects_ = 0;
  stagedBatch_ = 0;
  for (auto& list : stagedTagged_) list.clear();
  releaseObjects(nodes);
}

void World::indexTag(GameObject& go, std::string_view oldTag) {
  auto& lists = isStaged(go) ? stagedTagged_ : tagged_;  // staged ones are indexed when adopted
  if (auto old = tagIndex(oldTag)) eraseOne(lists[*old], &go);
  if (auto now = tagIndex(go.tag_)) lists[*now].push_back(&go);
}

void World::unloadSceneObjects() {
  const auto roots = roots_;
  std::vector<GameObject*> nodes;
  for (GameObject* r : roots)
    if (!r->survivesLoads_ && !r->destroying_) retireTree(*r, nodes);
  // The indexes lose the whole scene in one pass each: taking objects out one by one from the
  // front of long lists would shift what follows every time.
  const auto leaving = [](const GameObject* go) { return go->destroying_; };
  std::erase_if(roots_, leaving);
  for (auto& list : tagged_) std::erase_if(list, leaving);
  releaseObjects(nodes);
}

// ---------------------------------------------------------------- look-ups

GameObject* World::findWithTag(std::string_view tag) const {
  auto idx = tagIndex(tag);
  if (!idx) return nullptr;
  for (GameObject* go : tagged_[*idx])
    if (go->activeInHierarchy_ && !go->destroying_) return go;
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto idx = tagIndex(tag);
  if (!idx) return out;
  for (GameObject* go : tagged_[*idx])
    if (go->activeInHierarchy_ && !go->destroying_) out.push_back(go);
  return out;
}

GameObject* World::findByPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->name_ != rootName || r->destroying_) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform_->find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

GameObject* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* go = findByPath(nameOrPath);
    return go && go->activeInHierarchy_ ? go : nullptr;
  }
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeInHierarchy_ || go->destroying_) continue;
    if (go->name_ == nameOrPath) return go;
    auto& kids = go->transform_->children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  return nullptr;
}

// ---------------------------------------------------------------- the frame

void World::fixedStep() {
  const float savedDelta = time_.deltaTime;
  time_.inFixedStep = true;
  time_.deltaTime = Time::kFixedDelta;
  time_.fixedTime += Time::kFixedDelta;
  forEachListed(kListFixed, [](Behaviour& b) { b.fixedUpdate(); });
  for (auto& [type, s] : systems_) s->fixedStep(*this, Time::kFixedDelta);
  time_.inFixedStep = false;
  time_.deltaTime = savedDelta;
}

void World::step(float rawDelta) {
  const float raw = std::clamp(std::isfinite(rawDelta) ? rawDelta : 0.0f, 0.0f, Time::kMaxRawDelta);
  const float scale = std::max(0.0f, time_.timeScale);
  ++time_.frameCount;
  time_.unscaledDeltaTime = raw;
  time_.deltaTime = raw * scale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += raw;

  input_.beginFrame();                                                      // (1)
  runPendingStarts();                                                       // (2)
  fixedAccumulator_ += time_.deltaTime;                                     // (3)
  // A small tolerance keeps float deltas such as 0.02 from dropping a step now and then.
  while (fixedAccumulator_ >= Time::kFixedDelta - 1e-6) {
    fixedAccumulator_ -= Time::kFixedDelta;
    fixedStep();
  }
  forEachListed(kListUpdate, [](Behaviour& b) { b.update(); });            // (4)
  scheduler_.tick();                                                        // (5)
  scenes_.updateAsync();
  forEachListed(kListLate, [](Behaviour& b) { b.lateUpdate(); });          // (6)
  for (auto& [type, s] : systems_) s->lateStep(*this, time_.deltaTime);
  for (auto& [type, s] : systems_) s->render(*this);                        // (7)
  forEachListed(kListGui, [](Behaviour& b) { b.onGUI(); });
  for (auto& [type, s] : systems_) s->renderOver(*this);
  endOfFrame();                                                             // (8)
}

void World::endOfFrame() {
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (ObjectId id : batch) {
      Object* o = Object::resolve(id);
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        destroyNow(*go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        destroyComponentNow(*c);
      }
    }
  }
  compactLists();
  if (scenes_.hasPendingLoad()) {
    scenes_.applyPending();
    compactLists();
  }
}

}  // namespace quench
