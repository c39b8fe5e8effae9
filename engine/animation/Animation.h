#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace quench {

// Plays AnimationClips on this object and its descendants: each track of a clip drives the
// local pose of the object at its path. Clips are known by their `name`. Several clips may
// play at once while a cross-fade runs; their poses are blended by weight. Needs an
// AnimationSystem in the world.
class Animation : public Behaviour {
 public:
  // Played on start when `playAutomatically` is set; also one of the known clips.
  AssetRef<AnimationClip> clip;
  std::vector<AssetRef<AnimationClip>> clips;
  bool playAutomatically = true;

  // Adds a clip to `clips`. A name other than the clip's own makes a renamed copy of it.
  void addClip(AssetRef<AnimationClip> newClip);
  void addClip(const AssetRef<AnimationClip>& newClip, const std::string& name);
  int clipCount() const;

  // Plays the clip from its start and stops every other one at once. A clip already playing
  // goes on without rewinding. False, with an error line, for an unknown name.
  bool play(std::string_view name);
  // Plays `clip` (or the first of `clips`).
  bool play();
  // Fades `name` in and every other playing clip out over `fadeLength` seconds.
  bool crossFade(std::string_view name, float fadeLength = 0.3f);
  void stop();
  void stop(std::string_view name);
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;
  // Length (s) of the clip with that name; 0, with an error line, when there is none.
  float clipLength(std::string_view name) const;
  // Seconds since the clip started (wrapped for looping clips); 0 when it is not playing.
  float time(std::string_view name) const;
  // Blend weight (0..1) of the clip now.
  float weight(std::string_view name) const;

  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AnimationSystem;
  struct State {
    AssetRef<AnimationClip> clip;
    float time = 0;          ///< (s) since it started, unwrapped
    float weight = 0;        ///< 0..1
    float targetWeight = 0;  ///< where a fade is heading
    float fadeRate = 0;      ///< weight per second; 0 jumps at once
    bool playing = false;
    std::vector<Ref<Transform>> targets;  ///< one per track, resolved when it starts
  };
  // A transform being blended this frame and the weighted sums of its pose.
  struct Blend {
    Transform* target = nullptr;
    Vector3 position{}, scale{};
    Quaternion rotation{};
    float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
  };

  void evaluate(float dt);
  void syncStates() const;
  State* findState(std::string_view name) const;
  void resolveTargets(State& s) const;
  void startState(State& s) const;
  Blend& blendFor(Transform* t);

  // Mirrors `clip` and `clips` (which scene files and copies set); rebuilt when they change.
  mutable std::vector<State> states_;
  std::vector<Blend> blends_;
};

}  // namespace quench
