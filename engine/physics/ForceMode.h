#pragma once

namespace quench {

// How a force or torque given to a Rigidbody is applied.
enum class ForceMode {
  Force,           ///< (N, N·m) spread over the next fixed step, mass matters
  Acceleration,    ///< (m/s², rad/s²) spread over the next fixed step, mass ignored
  Impulse,         ///< (N·s, N·m·s) at once, mass matters
  VelocityChange,  ///< (m/s, rad/s) at once, mass ignored
};

}  // namespace quench
