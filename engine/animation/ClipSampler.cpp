/*
 * Turns a clip's elapsed time into a pose value: localTime maps running time into the clip, then
 * the two samplers find the keys around it by binary search and blend them.
 */
#include "engine/animation/ClipSampler.h"

#include <algorithm>
#include <cmath>

namespace quench {

namespace {
// Index of the first key later than `time`; keys.size() when none is.
size_t upperKey(const std::vector<AnimationClip::VectorKey>& keys, float time) {
  // The strict comparison puts a time equal to a key's after that key: for keys at 0, 1 and 2,
  // time 1 gives index 2.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const AnimationClip::VectorKey& k) { return t < k.time; });
  return static_cast<size_t>(it - keys.begin());
}
}  // namespace

Vector3 ClipSampler::sampleVector(const std::vector<AnimationClip::VectorKey>& keys, float time) {
  if (keys.empty()) return {};
  size_t hi = upperKey(keys, time);
  if (hi == 0) return keys.front().value;
  if (hi == keys.size()) return keys.back().value;
  const auto& a = keys[hi - 1];
  const auto& b = keys[hi];
  float span = b.time - a.time;
  // In ordered keys a.time <= time < b.time, so span is above 0; the fallback to b avoids dividing
  // by zero otherwise.
  float t = span > 0 ? (time - a.time) / span : 1.0f;
  return Vector3::lerp(a.value, b.value, t);
}

Quaternion ClipSampler::sampleRotation(const std::vector<AnimationClip::VectorKey>& keys, float time) {
  if (keys.empty()) return Quaternion::identity();
  size_t hi = upperKey(keys, time);
  if (hi == 0) return Quaternion::euler(keys.front().value);
  if (hi == keys.size()) return Quaternion::euler(keys.back().value);
  const auto& a = keys[hi - 1];
  const auto& b = keys[hi];
  float span = b.time - a.time;
  float t = span > 0 ? (time - a.time) / span : 1.0f;
  // Keys become quaternions before blending, so Euler keys of 0 and 360 degrees produce no turn; a
  // full turn needs keys between.
  return Quaternion::slerp(Quaternion::euler(a.value), Quaternion::euler(b.value), t);
}

float ClipSampler::length(const AnimationClip& clip) {
  if (clip.length > 0) return clip.length;
  float last = 0;
  for (const auto& track : clip.tracks) {
    // back() is the latest key only because keys are in time order.
    if (!track.position.empty()) last = std::max(last, track.position.back().time);
    if (!track.rotation.empty()) last = std::max(last, track.rotation.back().time);
    if (!track.scale.empty()) last = std::max(last, track.scale.back().time);
  }
  return last;
}

float ClipSampler::localTime(const AnimationClip& clip, float elapsed) {
  float len = length(clip);
  if (len <= 0) return 0;
  if (!clip.loop) return std::clamp(elapsed, 0.0f, len);
  float t = std::fmod(elapsed, len);
  // fmod keeps the sign of `elapsed`: with length 2, 5 gives 1, while -0.5 stays -0.5 and is
  // shifted to 1.5.
  return t < 0 ? t + len : t;
}

}  // namespace quench
