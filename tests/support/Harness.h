#pragma once
// A headless world for tests: build objects, step frames at a chosen delta, feed input, read
// the log. Settings live in memory.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"
#include "engine/core/World.h"

namespace quench::testing {

inline constexpr float kDt = 1.0f / 60.0f;  ///< (s) one frame at 60 Hz

class Harness {
 public:
  explicit Harness(uint64_t seed = 1);

  World& world() { return *world_; }
  Input& input() { return world_->input(); }
  Time& time() { return world_->time(); }
  MemorySettingsStore& settings() { return *settings_; }
  const LogCapture& log() const { return log_; }

  GameObject& object(std::string name, GameObject* parent = nullptr) {
    return world_->createObject(std::move(name), parent ? &parent->transform() : nullptr);
  }
  // Runs `n` frames of `delta` seconds each.
  void frames(int n, float delta = kDt);
  // Runs frames of `delta` until `seconds` more seconds of unscaled time have passed.
  void seconds(double seconds, float delta = kDt);

 private:
  LogCapture log_;
  std::shared_ptr<MemorySettingsStore> settings_;
  std::unique_ptr<World> world_;
};

// Records what happened, in order, for tests that check callback sequences.
struct Journal {
  std::vector<std::string> entries;
  void add(std::string e) { entries.push_back(std::move(e)); }
  void clear() { entries.clear(); }
};

}  // namespace quench::testing
