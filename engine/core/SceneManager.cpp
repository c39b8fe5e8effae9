#include "engine/core/SceneManager.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace quench {

struct SceneManager::AsyncLoad {
  // What the worker thread and the main thread share while a scene is read.
  struct Shared {
    std::atomic<float> progress{0};
    std::atomic<bool> finished{false};
    SceneBuild result;  ///< written by the worker before `finished`, read by the main thread after
  };

  int index = -1;
  std::shared_ptr<AsyncOperation> op;
  std::shared_ptr<Shared> shared;
  std::thread worker;  ///< only for scenes read from data, outside deterministic loads
  bool ready = false;  ///< read and checked; waiting for activation
  // Deterministic loads: the progress values the reading reported, shown one per frame.
  std::vector<float> steps;
  size_t stepsShown = 0;
  bool stepwise = false;
  bool staged = false;  ///< some of its objects are built ahead, staged in the world
  bool built = false;   ///< every object is built ahead; the switch comes in the next frame
};

namespace {
// Of a load's bar (0..0.9) outside deterministic loads, what reading the file takes when the
// objects are then built ahead; the building fills the rest.
constexpr float kReadShare = 0.5f;
}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() {
  if (async_ && async_->worker.joinable()) async_->worker.join();
  if (disposer_.joinable()) disposer_.join();
}

void SceneManager::cancelAsync() {
  if (!async_) return;
  if (async_->worker.joinable()) async_->worker.join();
  if (async_->staged) world_.discardStaged();
  async_.reset();
}

void SceneManager::setBuildList(std::vector<SceneDefinition> scenes) { scenes_ = std::move(scenes); }

std::optional<int> SceneManager::indexOf(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

bool SceneManager::load(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    Log::error("Scene " + std::to_string(buildIndex) + " is not in the build list (it has " +
               std::to_string(scenes_.size()) + " scenes, 0 to " + std::to_string(static_cast<int>(scenes_.size()) - 1) +
               ").");
    return false;
  }
  // An immediate load overrides an asynchronous one still in flight.
  cancelAsync();
  pending_ = buildIndex;
  return true;
}

bool SceneManager::load(std::string_view name) {
  auto index = indexOf(name);
  if (!index) {
    Log::error("Scene \"" + std::string(name) + "\" is not in the build list; check its name in assets/scenes/build.json.");
    return false;
  }
  return load(*index);
}

std::shared_ptr<AsyncOperation> SceneManager::loadAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    load(buildIndex);  // reports the error
    op->failed_ = true;
    return op;
  }
  cancelAsync();
  async_ = std::make_unique<AsyncLoad>();
  async_->index = buildIndex;
  async_->op = op;
  async_->shared = std::make_shared<AsyncLoad::Shared>();
  const SceneDefinition& def = scenes_[static_cast<size_t>(buildIndex)];
  if (def.prepare && deterministic_) {
    AsyncLoad& a = *async_;
    a.stepwise = true;
    try {
      a.shared->result = def.prepare([&a](float p) { a.steps.push_back(p); });
    } catch (const std::exception& e) {
      Log::error("Scene \"" + def.name + "\" could not be read: " + e.what());
      a.shared->result = {};
    }
    a.shared->finished.store(true, std::memory_order_release);
  } else if (def.prepare) {
    // The worker gets its own copies: the build list may change while it runs.
    async_->worker = std::thread([prepare = def.prepare, shared = async_->shared, name = def.name] {
      try {
        shared->result = prepare([&shared](float p) { shared->progress.store(p, std::memory_order_relaxed); });
      } catch (const std::exception& e) {
        Log::error("Scene \"" + name + "\" could not be read: " + e.what());
        shared->result = {};
      }
      shared->finished.store(true, std::memory_order_release);
    });
  } else {
    async_->ready = true;  // made in code: nothing to read
  }
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadAsync(std::string_view name) {
  auto index = indexOf(name);
  if (!index) {
    load(name);
    auto op = std::make_shared<AsyncOperation>();
    op->failed_ = true;
    return op;
  }
  return loadAsync(*index);
}

void SceneManager::updateAsync() {
  if (!async_) return;
  AsyncLoad& a = *async_;
  if (!a.ready) {
    if (a.stepwise && a.stepsShown < a.steps.size()) {
      a.op->progress_ = 0.9f * std::clamp(a.steps[a.stepsShown++], 0.0f, 0.999f);
      return;
    }
    // Objects are built ahead only for scenes that can be, outside deterministic loads.
    const bool ahead = !a.stepwise && buildBudget_ > 0;
    const float readShare = ahead ? kReadShare : 1.0f;
    if (!a.shared->finished.load(std::memory_order_acquire)) {
      // Stays below 0.9 until the scene is ready, so "exactly 0.9" means ready.
      a.op->progress_ =
          0.9f * readShare * std::clamp(a.shared->progress.load(std::memory_order_relaxed), 0.0f, 0.999f);
      return;
    }
    if (a.worker.joinable()) a.worker.join();
    if (!a.shared->result) {
      finishAsync(true);
      return;
    }
    if (ahead && a.shared->result.some && !a.built) {
      const auto deadline = SceneBuild::Clock::now() + std::chrono::duration_cast<SceneBuild::Clock::duration>(
                                                          std::chrono::duration<double>(buildBudget_));
      float built = 0;
      {
        World::StageScope stage(world_);
        a.staged = true;
        built = a.shared->result.some(world_, deadline);
      }
      a.op->progress_ = 0.9f * std::clamp(readShare + (1 - readShare) * built, 0.0f, 0.999f);
      // The switch has work of its own (the old scene goes, the new one wakes): it gets a frame
      // of its own, not the end of a full slice.
      a.built = built >= 1;
      return;
    }
    a.ready = true;
  }
  a.op->progress_ = 0.9f;
  if (a.op->allowSceneActivation && !pending_) pending_ = a.index;
}

void SceneManager::finishAsync(bool failed) {
  async_->op->failed_ = failed;
  if (!failed) {
    async_->op->progress_ = 1.0f;
    async_->op->done_ = true;
  }
  async_.reset();
}

bool SceneManager::loadNow(int buildIndex) {
  if (!load(buildIndex)) return false;
  return applyPending();
}

bool SceneManager::applyPending() {
  const int index = *pending_;
  pending_.reset();
  const SceneDefinition& def = scenes_[static_cast<size_t>(index)];
  const bool fromAsync = async_ && async_->ready && async_->index == index;
  const bool staged = fromAsync && async_->staged;
  SceneBuild build;
  if (fromAsync && async_->shared->result) {
    build = std::move(async_->shared->result);
  } else if (def.prepare) {
    build = def.prepare({});
    if (!build) return false;  // the error is logged; the running scene stays
  } else {
    build = def.build;
  }
  world_.unloadSceneObjects();
  activeIndex_ = index;
  activeName_ = def.name;
  {
    World::BuildScope scope(world_);
    if (staged) {
      world_.adoptStaged();
    } else if (build) {
      build(world_);
    }
  }
  for (auto& [type, s] : world_.systems_) s->sceneLoaded(world_);
  const bool readOnWorker = fromAsync && !async_->stepwise;
  if (fromAsync) finishAsync(false);
  if (readOnWorker) {
    // What the scene was built from is no longer needed; freeing tens of thousands of read
    // objects would otherwise add to the switching frame.
    if (disposer_.joinable()) disposer_.join();
    disposer_ = std::thread([spent = std::move(build)]() mutable { spent = SceneBuild{}; });
  }
  return true;
}

}  // namespace quench
