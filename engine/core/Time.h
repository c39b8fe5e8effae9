#pragma once
#include <cstdint>

namespace quench {

// The world's clock. Read by behaviours through world().time().
struct Time {
  static constexpr float kFixedDelta = 0.02f;   ///< (s) one physics step
  static constexpr float kMaxRawDelta = 1.0f / 3.0f;  ///< (s) a longer frame is clamped to this

  float deltaTime = 0;          ///< (s) scaled; the fixed step inside fixed updates
  float unscaledDeltaTime = 0;  ///< (s) the clamped raw frame delta
  float timeScale = 1;          ///< 0 stops game time
  double time = 0;              ///< (s) scaled game time since start
  double unscaledTime = 0;      ///< (s) unscaled time since start
  double fixedTime = 0;         ///< (s) game time of the last fixed step
  uint64_t frameCount = 0;      ///< frames begun since start
  bool inFixedStep = false;
};

}  // namespace quench
