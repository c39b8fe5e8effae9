/*
 * Plays keyframed clips on an object and its descendants and mixes them by weight. The public clip
 * fields are the source; syncStates mirrors them into states_, which hold time, weight and
 * resolved targets. Play, stop and fade calls only change those states; no transform moves until
 * AnimationSystem calls evaluate late in the frame. evaluate advances the playing states, gathers
 * their samples in blends_, one entry per transform, and then writes the mixed pose. Lookups by
 * name sync first, so a changed clip list takes effect on the next call.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipSampler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench {

QUENCH_COMPONENT(Animation) {
  type.field("clip", &Animation::clip);
  type.field("clips", &Animation::clips);
  type.field("playAutomatically", &Animation::playAutomatically);
  // The casts pick the overloads without arguments; a bare pointer to an overloaded member would
  // be ambiguous.
  type.method("Play", static_cast<bool (Animation::*)()>(&Animation::play));
  type.method("Stop", static_cast<void (Animation::*)()>(&Animation::stop));
}

void Animation::addClip(AssetRef<AnimationClip> newClip) {
  if (!newClip) {
    Log::error("Animation on \"" + gameObject().name() + "\": addClip was given no clip; nothing was added.");
    return;
  }
  clips.push_back(std::move(newClip));
}

void Animation::addClip(const AssetRef<AnimationClip>& newClip, const std::string& name) {
  if (!newClip || newClip->name == name) {
    addClip(newClip);
    return;
  }
  // The clip may be in use elsewhere under its own name, so a copy is renamed, not the original.
  auto renamed = std::make_shared<AnimationClip>(*newClip);
  renamed->name = name;
  clips.push_back(std::move(renamed));
}

int Animation::clipCount() const {
  syncStates();
  return static_cast<int>(states_.size());
}

// Rebuilds states_ only when the clips differ from it in identity or order. Clips still listed
// keep their State, so editing the list does not rewind what is playing; removed ones lose theirs.
// A rebuild moves the states, so a State pointer from findState must not be kept across a change
// of clips.
void Animation::syncStates() const {
  std::vector<const AnimationClip*> want;
  auto consider = [&](const AssetRef<AnimationClip>& c) {
    // Nulls and repeats are left out: clip = A with clips = {A, B} gives two states, A and B.
    if (c && std::find(want.begin(), want.end(), c.get()) == want.end()) want.push_back(c.get());
  };
  consider(clip);
  for (const auto& c : clips) consider(c);
  bool same = want.size() == states_.size();
  for (size_t i = 0; same && i < want.size(); ++i) same = states_[i].clip.get() == want[i];
  if (same) return;

  std::vector<State> next;
  auto keep = [&](const AssetRef<AnimationClip>& c) {
    if (!c) return;
    for (const State& s : next)
      if (s.clip == c) return;
    for (State& old : states_)
      if (old.clip == c) {
        next.push_back(std::move(old));
        return;
      }
    State s;
    s.clip = c;
    next.push_back(std::move(s));
  };
  keep(clip);
  for (const auto& c : clips) keep(c);
  states_ = std::move(next);
}

Animation::State* Animation::findState(std::string_view name) const {
  syncStates();
  for (State& s : states_)
    if (s.clip->name == name) return &s;
  return nullptr;
}

void Animation::resolveTargets(State& s) const {
  s.targets.clear();
  for (const auto& track : s.clip->tracks) {
    Transform* t = track.path.empty() ? &transform() : transform().find(track.path);
    if (!t)
      Log::error("Animation clip \"" + s.clip->name + "\" on \"" + gameObject().name() + "\" animates \"" +
                 track.path + "\", which is not below that object; that track is skipped.");
    // A missing target is stored as null, not left out, so targets[i] stays in step with
    // tracks[i]; evaluate skips it.
    s.targets.emplace_back(t);
  }
}

void Animation::startState(State& s) const {
  s.time = 0;
  s.playing = true;
  resolveTargets(s);
}

bool Animation::play(std::string_view name) {
  State* s = findState(name);
  if (!s) {
    Log::error("Animation on \"" + gameObject().name() + "\" has no clip named \"" + std::string(name) +
               "\"; add it to its clips first.");
    return false;
  }
  for (State& other : states_)
    if (&other != s) {
      other.playing = false;
      other.weight = other.targetWeight = 0;
    }
  // A clip already playing, even one that is fading out, keeps its time and is brought back to
  // full weight.
  if (!s->playing) startState(*s);
  s->weight = s->targetWeight = 1;
  // With no rate, evaluate takes targetWeight as it is, so a fade in progress ends here.
  s->fadeRate = 0;
  return true;
}

bool Animation::play() {
  const AssetRef<AnimationClip>& first = clip ? clip : (clips.empty() ? clip : clips.front());
  if (!first) {
    Log::error("Animation on \"" + gameObject().name() + "\" has no clip to play; set its clip or clips.");
    return false;
  }
  return play(first->name);
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
  if (fadeLength <= 0) return play(name);
  State* s = findState(name);
  if (!s) {
    Log::error("Animation on \"" + gameObject().name() + "\" cannot fade to \"" + std::string(name) +
               "\": it has no clip of that name.");
    return false;
  }
  // Weight per second: a 0.5 s fade gives 2, so a frame of 0.1 s moves a weight by 0.2.
  const float rate = 1.0f / fadeLength;
  for (State& other : states_) {
    if (&other == s || !other.playing) continue;
    other.targetWeight = 0;
    other.fadeRate = rate;
  }
  // A clip that is still fading out turns back from its present weight and time; only a stopped
  // one starts at 0.
  if (!s->playing) {
    startState(*s);
    s->weight = 0;
  }
  s->targetWeight = 1;
  s->fadeRate = rate;
  return true;
}

void Animation::stop() {
  syncStates();
  for (State& s : states_) {
    s.playing = false;
    s.weight = s.targetWeight = 0;
  }
}

void Animation::stop(std::string_view name) {
  if (State* s = findState(name)) {
    s->playing = false;
    s->weight = s->targetWeight = 0;
  }
}

bool Animation::isPlaying() const {
  syncStates();
  return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

bool Animation::isPlaying(std::string_view name) const {
  State* s = findState(name);
  return s && s->playing;
}

float Animation::clipLength(std::string_view name) const {
  State* s = findState(name);
  if (!s) {
    Log::error("Animation on \"" + gameObject().name() + "\" has no clip named \"" + std::string(name) +
               "\", so it has no length.");
    return 0;
  }
  return ClipSampler::length(*s->clip);
}

float Animation::time(std::string_view name) const {
  State* s = findState(name);
  return s && s->playing ? ClipSampler::localTime(*s->clip, s->time) : 0.0f;
}

float Animation::weight(std::string_view name) const {
  State* s = findState(name);
  return s && s->playing ? s->weight : 0.0f;
}

void Animation::start() {
  // Without a clip play would log an error, so an Animation with nothing set yet stays quiet here.
  if (playAutomatically && (clip || !clips.empty())) play();
}

void Animation::onEnable() {
  if (auto* system = world().findSystem<AnimationSystem>()) {
    system->add(*this);
  } else {
    Log::error("Animation on \"" + gameObject().name() +
               "\" will not play: the world has no AnimationSystem (add one with "
               "world.addSystem<AnimationSystem>() before building the scene).");
  }
}

void Animation::onDisable() {
  if (auto* system = world().findSystem<AnimationSystem>()) system->remove(*this);
}

// The reference lasts only until the next call, which may grow blends_.
Animation::Blend& Animation::blendFor(Transform* t) {
  for (Blend& b : blends_)
    if (b.target == t) return b;
  Blend b;
  b.target = t;
  blends_.push_back(b);
  return blends_.back();
}

void Animation::evaluate(float dt) {
  syncStates();
  blends_.clear();
  for (State& s : states_) {
    if (!s.playing) continue;
    s.weight = s.fadeRate > 0 ? moveTowards(s.weight, s.targetWeight, s.fadeRate * dt) : s.targetWeight;
    // A finished fade-out stops before it is sampled. A clip fading in from weight 0 has a target
    // above 0 and so goes on.
    if (s.weight <= 0 && s.targetWeight <= 0) {
      s.playing = false;
      continue;
    }
    s.time += dt;
    const AnimationClip& c = *s.clip;
    const float length = ClipSampler::length(c);
    const float t = ClipSampler::localTime(c, s.time);
    for (size_t i = 0; i < c.tracks.size() && i < s.targets.size(); ++i) {
      Transform* target = s.targets[i].get();
      if (!target) continue;
      const auto& track = c.tracks[i];
      Blend& b = blendFor(target);
      const float w = s.weight;
      if (!track.position.empty()) {
        b.position += ClipSampler::sampleVector(track.position, t) * w;
        b.positionWeight += w;
      }
      if (!track.rotation.empty()) {
        // With A already in at weight 0.75 and B coming at 0.25, B's share is 0.25 / 1, a quarter
        // of the way from A. The first sample is taken whole, which also avoids 0 / 0.
        Quaternion q = ClipSampler::sampleRotation(track.rotation, t);
        // A running slerp weighted by the share of the weight seen so far gives the weighted mean.
        b.rotation = b.rotationWeight <= 0 ? q : Quaternion::slerp(b.rotation, q, w / (b.rotationWeight + w));
        b.rotationWeight += w;
      }
      if (!track.scale.empty()) {
        b.scale += ClipSampler::sampleVector(track.scale, t) * w;
        b.scaleWeight += w;
      }
    }
    // A clip that does not loop holds its last frame (sampled above) and stops.
    if (!c.loop && s.time >= length) s.playing = false;
  }
  // Weights under 1 in total leave part of the pose as it was, so a fade from rest is smooth.
  for (const Blend& b : blends_) {
    Transform& t = *b.target;
    if (b.positionWeight > 0) {
      // The sum holds weighted values: 10 at weight 0.5 and 20 at 0.25 add up to 10, and 10 / 0.75
      // is about 13.3, their mean. That mean is then applied with strength 0.75 over the present
      // pose.
      Vector3 p = b.position / b.positionWeight;
      t.setLocalPosition(b.positionWeight >= 1 ? p : Vector3::lerp(t.localPosition(), p, b.positionWeight));
    }
    if (b.rotationWeight > 0)
      t.setLocalRotation(b.rotationWeight >= 1 ? b.rotation
                                               : Quaternion::slerp(t.localRotation(), b.rotation, b.rotationWeight));
    if (b.scaleWeight > 0) {
      Vector3 s = b.scale / b.scaleWeight;
      t.setLocalScale(b.scaleWeight >= 1 ? s : Vector3::lerp(t.localScale(), s, b.scaleWeight));
    }
  }
}

}  // namespace quench
