#pragma once
#include <vector>

#include "engine/assets/AnimationClip.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace quench {

// Reads an AnimationClip's key lists at a time. Keys are expected in time order; times before
// the first key give the first value, after the last key the last value.
class ClipSampler {
 public:
  // Linear interpolation between the two keys around `time` (s).
  static Vector3 sampleVector(const std::vector<AnimationClip::VectorKey>& keys, float time);
  // Euler keys (degrees) turned into rotations and slerped along the shortest arc.
  static Quaternion sampleRotation(const std::vector<AnimationClip::VectorKey>& keys, float time);
  // The clip's length (s): its `length`, or the time of its last key when that is not set.
  static float length(const AnimationClip& clip);
  // Where a clip that has run `elapsed` seconds is: wrapped into [0, length) when looping,
  // held at `length` otherwise.
  static float localTime(const AnimationClip& clip, float elapsed);
};

}  // namespace quench
