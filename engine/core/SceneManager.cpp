#include "engine/core/SceneManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace quench {

void SceneManager::setBuildList(std::vector<SceneDefinition> scenes) { scenes_ = std::move(scenes); }

std::optional<int> SceneManager::indexOf(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

bool SceneManager::load(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    Log::error("Scene " + std::to_string(buildIndex) + " is not in the build list (it has " +
               std::to_string(scenes_.size()) + " scenes, 0 to " + std::to_string(scenes_.size() - 1) + ").");
    return false;
  }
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
    return op;
  }
  async_ = AsyncLoad{buildIndex, op, 0};
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadAsync(std::string_view name) {
  auto index = indexOf(name);
  if (!index) {
    load(name);
    return std::make_shared<AsyncOperation>();
  }
  return loadAsync(*index);
}

void SceneManager::updateAsync() {
  if (!async_) return;
  AsyncLoad& a = *async_;
  ++a.framesWaited;
  a.op->progress_ = 0.9f;
  if (a.op->allowSceneActivation && !pending_) pending_ = a.index;
}

void SceneManager::applyPending() {
  int index = *pending_;
  pending_.reset();
  std::shared_ptr<AsyncOperation> op;
  if (async_ && async_->index == index) {
    op = async_->op;
    async_.reset();
  }
  world_.unloadSceneObjects();
  activeIndex_ = index;
  activeName_ = scenes_[static_cast<size_t>(index)].name;
  {
    World::BuildScope scope(world_);
    if (scenes_[static_cast<size_t>(index)].build) scenes_[static_cast<size_t>(index)].build(world_);
  }
  for (auto& [type, s] : world_.systems_) s->sceneLoaded(world_);
  if (op) {
    op->progress_ = 1.0f;
    op->done_ = true;
  }
}

}  // namespace quench
