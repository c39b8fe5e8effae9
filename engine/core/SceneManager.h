#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quench {

class World;

// One entry of the build list: a name and what fills the world with the scene's objects.
struct SceneDefinition {
  std::string name;
  std::function<void(World&)> build;
};

// Progress of an asynchronous scene load, polled by loading screens.
class AsyncOperation {
 public:
  float progress() const { return progress_; }  ///< 0..0.9 while loading, 1 when done
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;  ///< while false the load stops at 0.9 and waits

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
};

// The build list and the active scene. Loads take effect at the end of the frame.
class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}

  void setBuildList(std::vector<SceneDefinition> scenes);
  const std::vector<SceneDefinition>& buildList() const { return scenes_; }
  std::optional<int> indexOf(std::string_view name) const;

  // Requests a scene change at the end of this frame. Returns false (with an error line
  // naming the scene and the build list size) for an unknown index or name.
  bool load(int buildIndex);
  bool load(std::string_view name);
  // Starts loading; the scene switches in once loading completes and activation is allowed.
  std::shared_ptr<AsyncOperation> loadAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> loadAsync(std::string_view name);

  int activeIndex() const { return activeIndex_; }
  const std::string& activeName() const { return activeName_; }
  bool hasPendingLoad() const { return pending_.has_value(); }

  // Called by the world at the end of the frame: replaces the scene if one is requested.
  void applyPending();
  // Called by the world each frame to advance asynchronous loads.
  void updateAsync();

  // How an asynchronous load prepares its scene off the main thread; set by the scene-file
  // loader. Without one, async loads finish in the next frame.
  using AsyncPreparer = std::function<std::function<float()>(int buildIndex)>;

 private:
  World& world_;
  std::vector<SceneDefinition> scenes_;
  int activeIndex_ = -1;
  std::string activeName_;
  std::optional<int> pending_;
  struct AsyncLoad {
    int index;
    std::shared_ptr<AsyncOperation> op;
    int framesWaited = 0;
  };
  std::optional<AsyncLoad> async_;
};

}  // namespace quench
