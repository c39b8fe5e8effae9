#pragma once
#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

namespace quench {

class World;

// Builds a prepared scene's objects into the world (main thread). Every build can run whole;
// a scene read from data can also build ahead of its activation, a slice at a time, so that a
// loading screen keeps its frames short (see SceneManager::setBuildBudget).
struct SceneBuild {
  using Clock = std::chrono::steady_clock;

  SceneBuild() = default;
  template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, SceneBuild> && std::is_invocable_v<F&, World&>)
  SceneBuild(F whole) : all(std::move(whole)) {}

  // Builds every object, lifecycle calls included (at the end of the outermost build scope).
  std::function<void(World&)> all;
  // Optional. Builds the next objects staged (World::StageScope: not yet part of the scene, no
  // lifecycle calls), until `deadline` or until none are left; returns the share (0..1) built so
  // far, 1 when the scene is whole. World::adoptStaged() then makes them the scene.
  std::function<float(World&, Clock::time_point deadline)> some;

  explicit operator bool() const { return static_cast<bool>(all); }
  void operator()(World& world) const { all(world); }
};

// Receives the share (0..1) of a scene's reading and checking done so far.
using SceneProgress = std::function<void(float)>;

// One entry of the build list: a name and what fills the world with the scene's objects.
struct SceneDefinition {
  SceneDefinition() = default;
  SceneDefinition(std::string sceneName, SceneBuild buildInCode)
      : name(std::move(sceneName)), build(std::move(buildInCode)) {}
  static SceneDefinition fromData(std::string sceneName, std::function<SceneBuild(const SceneProgress&)> prepareData) {
    SceneDefinition d;
    d.name = std::move(sceneName);
    d.prepare = std::move(prepareData);
    return d;
  }

  std::string name;
  // Fills the world directly (scenes made in code).
  SceneBuild build;
  // Scenes read from data: reads and checks everything without touching the world, possibly
  // on a worker thread, and returns what builds the objects; or returns an empty function
  // after logging the one error that stops the scene, and the running scene stays.
  std::function<SceneBuild(const SceneProgress&)> prepare;
};

// Progress of an asynchronous scene load, polled by loading screens.
class AsyncOperation {
 public:
  float progress() const { return progress_; }  ///< 0..0.9 while loading, 1 when done
  bool isDone() const { return done_; }
  // The scene could not be read (the error is in the log); the running scene stayed.
  bool failed() const { return failed_; }
  bool allowSceneActivation = true;  ///< while false the load stops at 0.9 and waits

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

// The build list and the active scene. Loads take effect at the end of the frame.
class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  void setBuildList(std::vector<SceneDefinition> scenes);
  const std::vector<SceneDefinition>& buildList() const { return scenes_; }
  std::optional<int> indexOf(std::string_view name) const;

  // Requests a scene change at the end of this frame. Returns false (with an error line
  // naming the scene and the build list size) for an unknown index or name.
  bool load(int buildIndex);
  bool load(std::string_view name);
  // Starts loading: a data scene is read and checked on a worker thread while frames go on
  // (progress 0 to 0.9); once it is ready and activation is allowed, it replaces the scene at
  // the end of that frame and the operation reads done.
  std::shared_ptr<AsyncOperation> loadAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> loadAsync(std::string_view name);

  // Scripted and headless runs must give the same result on every machine, so there an
  // asynchronous load reads its scene on the main thread when it is requested and then reveals
  // the progress steps the reading reported, one per frame: the load takes a number of frames
  // fixed by the scene's data, not by how fast the machine is. Windowed play reads on a worker.
  void setDeterministicLoads(bool on) { deterministic_ = on; }
  bool deterministicLoads() const { return deterministic_; }

  // Outside deterministic loads, a data scene read on the worker is then built on the main
  // thread a slice per frame, each slice stopping once this much time (s) has gone, so no frame
  // of the loading screen stalls; the switch itself (the old scene's removal, the new objects'
  // awake and enable calls) still happens in one frame, the one after the last slice. 0 builds
  // it whole in the switching frame.
  void setBuildBudget(double seconds) { buildBudget_ = seconds; }
  double buildBudget() const { return buildBudget_; }

  int activeIndex() const { return activeIndex_; }
  const std::string& activeName() const { return activeName_; }
  bool hasPendingLoad() const { return pending_.has_value(); }
  bool isLoadingAsync() const { return async_ != nullptr; }

  // Replaces the scene right away, outside any frame (start-up, tools). Returns false, with
  // the error in the log, when the index is unknown or the scene's data cannot be read.
  bool loadNow(int buildIndex);

  // Called by the world at the end of the frame: replaces the scene if one is requested.
  // A data scene that fails to prepare leaves the running scene as it is (returns false).
  bool applyPending();
  // Called by the world each frame to advance asynchronous loads.
  void updateAsync();

 private:
  struct AsyncLoad;
  void finishAsync(bool failed);
  // Drops an asynchronous load in flight, with whatever it built ahead.
  void cancelAsync();

  World& world_;
  std::vector<SceneDefinition> scenes_;
  int activeIndex_ = -1;
  std::string activeName_;
  std::optional<int> pending_;
  std::unique_ptr<AsyncLoad> async_;
  bool deterministic_ = false;
  double buildBudget_ = 0.001;
  // Frees what a finished load read (it can be large) away from the main thread.
  std::thread disposer_;
};

}  // namespace quench
