#pragma once
#include <string>

namespace quench {

// The frame delta a headless run or a script may ask for, checked alike wherever it comes from.
// Below the floor a float clock stops advancing (1e-50 s is 0 as a float, and even 1e-9 s is lost
// against a clock of a few seconds), so a run waiting for time would never end; above 1/3 s the
// engine clamps the frame anyway.
struct FrameDelta {
  static constexpr double kMin = 1e-4;        ///< (s) 10,000 frames a second
  static constexpr double kMax = 1.0 / 3.0;   ///< (s) the engine's clamp of a raw frame delta

  static bool valid(double seconds) { return seconds >= kMin && seconds <= kMax + 1e-9; }
  // "seconds from 0.0001 to 1/3", for messages.
  static std::string range() { return "seconds from 0.0001 to 1/3 (longer frames are clamped)"; }
};

}  // namespace quench
