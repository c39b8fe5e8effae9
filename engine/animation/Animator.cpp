#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipSampler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench {

QUENCH_COMPONENT(Animator) {
  type.field("speed", &Animator::speed).range(0, 10);
  type.field("applyRootMotion", &Animator::applyRootMotion);
  type.field("defaultState", &Animator::defaultState);
  type.field("parameterNames", &Animator::parameterNames);
  type.field("parameterTypes", &Animator::parameterTypes);
  type.field("parameterDefaults", &Animator::parameterDefaults);
  type.field("stateNames", &Animator::stateNames);
  type.field("stateMotions", &Animator::stateMotions);
  type.field("stateClips", &Animator::stateClips);
  type.field("stateTargets", &Animator::stateTargets);
  type.field("stateAmplitudes", &Animator::stateAmplitudes).unit("degrees");
  type.field("stateLengths", &Animator::stateLengths).unit("s");
  type.field("stateSpeeds", &Animator::stateSpeeds);
  type.field("transitionFrom", &Animator::transitionFrom);
  type.field("transitionTo", &Animator::transitionTo);
  type.field("transitionExitTimes", &Animator::transitionExitTimes);
  type.field("conditionTransitions", &Animator::conditionTransitions);
  type.field("conditionParameters", &Animator::conditionParameters);
  type.field("conditionModes", &Animator::conditionModes);
  type.field("conditionThresholds", &Animator::conditionThresholds);
}

namespace {

const char* const kParameterTypeNames[] = {"bool", "float", "int", "trigger"};
const char* const kMotionNames[] = {"none", "clip", "walk", "turn", "fall"};
const char* const kModeNames[] = {"true", "false", "trigger", "equals", "notEqual", "greater", "less"};

template <size_t N>
int indexOfName(const char* const (&names)[N], std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

template <size_t N>
std::string listOf(const char* const (&names)[N]) {
  std::string out;
  for (size_t i = 0; i < N; ++i) out += (i ? ", " : "") + std::string(names[i]);
  return out;
}

template <class T>
T at(const std::vector<T>& v, size_t i, T fallback) {
  return i < v.size() ? v[i] : fallback;
}

std::vector<std::string> splitPaths(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t comma = list.find(',', start);
    std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t a = part.find_first_not_of(" \t");
    size_t b = part.find_last_not_of(" \t");
    out.push_back(a == std::string::npos ? std::string() : part.substr(a, b - a + 1));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

float defaultAmplitude(AnimatorMotion m) { return m == AnimatorMotion::Walk ? 30.0f : 90.0f; }

const char* typeName(AnimatorParameterType t) { return kParameterTypeNames[static_cast<int>(t)]; }

}  // namespace

// ---------------------------------------------------------------- building

void Animator::addParameter(const std::string& name, AnimatorParameterType type, float initial) {
  parameterNames.push_back(name);
  parameterTypes.resize(parameterNames.size() - 1, "bool");
  parameterTypes.push_back(typeName(type));
  parameterDefaults.resize(parameterNames.size() - 1, 0.0f);
  parameterDefaults.push_back(initial);
  compiled_ = false;
}

void Animator::addState(const AnimatorStateDef& s) {
  const size_t i = stateNames.size();
  stateNames.push_back(s.name);
  stateMotions.resize(i, "none");
  // A clip given without a motion is meant to be played.
  const AnimatorMotion motion = s.motion == AnimatorMotion::None && s.clip ? AnimatorMotion::Clip : s.motion;
  stateMotions.push_back(kMotionNames[static_cast<int>(motion)]);
  stateClips.resize(i);
  stateClips.push_back(s.clip);
  std::string targets;
  for (size_t t = 0; t < s.targets.size(); ++t) targets += (t ? "," : "") + s.targets[t];
  stateTargets.resize(i);
  stateTargets.push_back(targets);
  stateAmplitudes.resize(i, 0.0f);
  stateAmplitudes.push_back(s.amplitude);
  stateLengths.resize(i, 0.0f);
  stateLengths.push_back(s.length);
  stateSpeeds.resize(i, 1.0f);
  stateSpeeds.push_back(s.speed);
  compiled_ = false;
}

void Animator::addTransition(const AnimatorTransitionDef& t) {
  const int index = static_cast<int>(transitionFrom.size());
  transitionFrom.push_back(t.from);
  transitionTo.resize(static_cast<size_t>(index));
  transitionTo.push_back(t.to);
  transitionExitTimes.resize(static_cast<size_t>(index), -1.0f);
  transitionExitTimes.push_back(t.exitTime);
  for (const AnimatorConditionDef& c : t.conditions) {
    const size_t n = conditionTransitions.size();
    conditionTransitions.push_back(index);
    conditionParameters.resize(n);
    conditionParameters.push_back(c.parameter);
    conditionModes.resize(n, "true");
    conditionModes.push_back(kModeNames[static_cast<int>(c.mode)]);
    conditionThresholds.resize(n, 0.0f);
    conditionThresholds.push_back(c.threshold);
  }
  compiled_ = false;
}

std::string Animator::where() const { return "Animator on \"" + gameObject().name() + "\""; }

void Animator::ensureCompiled() const {
  if (!compiled_) const_cast<Animator*>(this)->compile();
}

void Animator::compile() {
  compiled_ = true;
  // A rebuild (after addState and the like) keeps parameter values and the current state.
  std::vector<Parameter> oldParameters = std::move(parameters_);
  std::string oldState = current_ >= 0 ? states_[static_cast<size_t>(current_)].name : std::string();
  parameters_.clear();
  states_.clear();
  transitions_.clear();

  for (size_t i = 0; i < parameterNames.size(); ++i) {
    const std::string& name = parameterNames[i];
    std::string typeText = at(parameterTypes, i, std::string("bool"));
    int type = indexOfName(kParameterTypeNames, typeText);
    if (type < 0) {
      Log::error(where() + ": parameter \"" + name + "\" has type \"" + typeText + "\"; use one of " +
                 listOf(kParameterTypeNames) + ". The parameter is left out.");
      continue;
    }
    if (std::any_of(parameters_.begin(), parameters_.end(), [&](const Parameter& p) { return p.name == name; })) {
      Log::error(where() + ": parameter \"" + name + "\" is declared twice; the second one is left out.");
      continue;
    }
    Parameter p{name, static_cast<AnimatorParameterType>(type), at(parameterDefaults, i, 0.0f)};
    if (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger)
      p.value = p.value != 0 ? 1.0f : 0.0f;
    if (p.type == AnimatorParameterType::Int) p.value = std::round(p.value);
    for (const Parameter& old : oldParameters)
      if (old.name == p.name && old.type == p.type) p.value = old.value;
    parameters_.push_back(p);
  }

  for (size_t i = 0; i < stateNames.size(); ++i) {
    State s;
    s.name = stateNames[i];
    s.clip = at(stateClips, i, AssetRef<AnimationClip>());
    std::string motionText = at(stateMotions, i, std::string());
    if (motionText.empty()) {
      s.motion = s.clip ? AnimatorMotion::Clip : AnimatorMotion::None;
    } else if (int m = indexOfName(kMotionNames, motionText); m >= 0) {
      s.motion = static_cast<AnimatorMotion>(m);
    } else {
      Log::error(where() + ": state \"" + s.name + "\" has motion \"" + motionText + "\"; use one of " +
                 listOf(kMotionNames) + ". It holds still instead.");
    }
    if (s.motion == AnimatorMotion::Clip && !s.clip) {
      Log::error(where() + ": state \"" + s.name + "\" plays a clip but has none; set its entry in stateClips.");
      s.motion = AnimatorMotion::None;
    }
    for (const std::string& path : splitPaths(at(stateTargets, i, std::string()))) {
      Target t;
      t.path = path;
      s.targets.push_back(std::move(t));
    }
    float amplitude = at(stateAmplitudes, i, 0.0f);
    s.amplitude = amplitude != 0 ? amplitude : defaultAmplitude(s.motion);
    float length = at(stateLengths, i, 0.0f);
    if (s.motion == AnimatorMotion::Clip) length = ClipSampler::length(*s.clip);
    s.length = length > 0 ? length : 1.0f;
    s.speed = at(stateSpeeds, i, 1.0f);
    if (findState(s.name) >= 0) {
      Log::error(where() + ": state \"" + s.name + "\" is declared twice; the second one is left out.");
      continue;
    }
    states_.push_back(std::move(s));
  }

  std::vector<int> compiledIndex(transitionFrom.size(), -1);
  for (size_t i = 0; i < transitionFrom.size(); ++i) {
    Transition t;
    const std::string& from = transitionFrom[i];
    const std::string to = at(transitionTo, i, std::string());
    t.from = from == "*" ? -1 : findState(from);
    t.to = findState(to);
    if ((t.from < 0 && from != "*") || t.to < 0) {
      Log::error(where() + ": transition " + std::to_string(i) + " (\"" + from + "\" to \"" + to +
                 "\") names a state it does not have; that transition is left out.");
      continue;
    }
    t.exitTime = at(transitionExitTimes, i, -1.0f);
    compiledIndex[i] = static_cast<int>(transitions_.size());
    transitions_.push_back(std::move(t));
  }
  std::vector<bool> broken(transitions_.size(), false);
  for (size_t i = 0; i < conditionTransitions.size(); ++i) {
    int source = conditionTransitions[i];
    if (source < 0 || source >= static_cast<int>(compiledIndex.size())) {
      Log::error(where() + ": condition " + std::to_string(i) + " belongs to transition " + std::to_string(source) +
                 ", which does not exist; the condition is ignored.");
      continue;
    }
    int ti = compiledIndex[static_cast<size_t>(source)];
    if (ti < 0) continue;  // its transition was left out and reported
    const std::string name = at(conditionParameters, i, std::string());
    const std::string modeText = at(conditionModes, i, std::string("true"));
    int mode = indexOfName(kModeNames, modeText);
    auto p = std::find_if(parameters_.begin(), parameters_.end(), [&](const Parameter& q) { return q.name == name; });
    std::string problem;
    if (mode < 0) {
      problem = "has mode \"" + modeText + "\" (use one of " + listOf(kModeNames) + ")";
    } else if (p == parameters_.end()) {
      problem = "tests parameter \"" + name + "\", which is not declared";
    } else {
      auto m = static_cast<AnimatorConditionMode>(mode);
      bool fits = (m == AnimatorConditionMode::If || m == AnimatorConditionMode::IfNot)
                      ? p->type == AnimatorParameterType::Bool
                  : m == AnimatorConditionMode::Trigger
                      ? p->type == AnimatorParameterType::Trigger
                      : (p->type == AnimatorParameterType::Float || p->type == AnimatorParameterType::Int);
      if (!fits) problem = "uses mode \"" + modeText + "\" on " + typeName(p->type) + " parameter \"" + name + "\"";
    }
    if (!problem.empty()) {
      Log::error(where() + ": condition " + std::to_string(i) + " of transition " + std::to_string(source) + " " +
                 problem + "; that transition is left out.");
      broken[static_cast<size_t>(ti)] = true;
      continue;
    }
    transitions_[static_cast<size_t>(ti)].conditions.push_back(
        Condition{static_cast<int>(p - parameters_.begin()), static_cast<AnimatorConditionMode>(mode),
                  at(conditionThresholds, i, 0.0f)});
  }
  for (size_t i = 0; i < transitions_.size(); ++i)
    if (!broken[i] && transitions_[i].conditions.empty() && transitions_[i].exitTime < 0) {
      Log::error(where() + ": a transition into \"" + states_[static_cast<size_t>(transitions_[i].to)].name +
                 "\" has neither conditions nor an exit time, so it would fire every frame; it is left out.");
      broken[i] = true;
    }
  size_t out = 0;
  for (size_t i = 0; i < transitions_.size(); ++i)
    if (!broken[i]) {
      if (out != i) transitions_[out] = std::move(transitions_[i]);  // a self-move would empty it
      ++out;
    }
  transitions_.resize(out);

  current_ = oldState.empty() ? -1 : findState(oldState);
  if (current_ >= 0) resolve(states_[static_cast<size_t>(current_)]);
  if (!defaultState.empty() && findState(defaultState) < 0)
    Log::error(where() + ": default state \"" + defaultState + "\" is not one of its states; it starts in the first.");
}

// ---------------------------------------------------------------- parameters

Animator::Parameter* Animator::findParameter(std::string_view name, AnimatorParameterType type,
                                             const char* use) const {
  ensureCompiled();
  for (Parameter& p : parameters_) {
    if (p.name != name) continue;
    if (p.type == type) return &p;
    Log::error(where() + ": " + use + " on parameter \"" + std::string(name) + "\", which is a " +
               typeName(p.type) + ", not a " + typeName(type) + ".");
    return nullptr;
  }
  Log::error(where() + ": " + use + " on parameter \"" + std::string(name) +
             "\", which it does not have; declare it in parameterNames.");
  return nullptr;
}

bool Animator::hasParameter(std::string_view name) const {
  ensureCompiled();
  return std::any_of(parameters_.begin(), parameters_.end(), [&](const Parameter& p) { return p.name == name; });
}

void Animator::setBool(std::string_view name, bool value) {
  if (Parameter* p = findParameter(name, AnimatorParameterType::Bool, "setBool")) p->value = value ? 1.0f : 0.0f;
}
int Animator::stringToHash(std::string_view name) {
  // FNV-1a over the name's bytes.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}
void Animator::setBool(int id, bool value) {
  ensureCompiled();
  for (Parameter& p : parameters_)
    if (stringToHash(p.name) == id) return setBool(p.name, value);
  Log::error(where() + ": setBool on parameter " + std::to_string(id) +
             ", which matches none of its parameters; declare it in parameterNames.");
}
bool Animator::getBool(std::string_view name) const {
  Parameter* p = findParameter(name, AnimatorParameterType::Bool, "getBool");
  return p && p->value != 0;
}
void Animator::setFloat(std::string_view name, float value) {
  if (Parameter* p = findParameter(name, AnimatorParameterType::Float, "setFloat")) p->value = value;
}
float Animator::getFloat(std::string_view name) const {
  Parameter* p = findParameter(name, AnimatorParameterType::Float, "getFloat");
  return p ? p->value : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
  if (Parameter* p = findParameter(name, AnimatorParameterType::Int, "setInteger")) p->value = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) const {
  Parameter* p = findParameter(name, AnimatorParameterType::Int, "getInteger");
  return p ? static_cast<int>(p->value) : 0;
}
void Animator::setTrigger(std::string_view name) {
  if (Parameter* p = findParameter(name, AnimatorParameterType::Trigger, "setTrigger")) p->value = 1;
}
void Animator::resetTrigger(std::string_view name) {
  if (Parameter* p = findParameter(name, AnimatorParameterType::Trigger, "resetTrigger")) p->value = 0;
}

// ---------------------------------------------------------------- states

int Animator::findState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::hasState(std::string_view name) const {
  ensureCompiled();
  return findState(name) >= 0;
}

bool Animator::play(std::string_view stateName) {
  ensureCompiled();
  int s = findState(stateName);
  if (s < 0) {
    Log::error(where() + " has no state \"" + std::string(stateName) + "\" to play.");
    return false;
  }
  if (current_ >= 0) leave(current_);
  enter(s);
  applyPose(states_[static_cast<size_t>(s)], 0, 0);
  return true;
}

const std::string& Animator::currentState() const {
  static const std::string none;
  ensureCompiled();
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : none;
}

float Animator::normalizedTime() const {
  ensureCompiled();
  return current_ >= 0 ? stateTime_ / states_[static_cast<size_t>(current_)].length : 0.0f;
}

Quaternion Animator::restOf(Transform& t) {
  for (const RestPose& r : rest_)
    if (r.transform.get() == &t) return r.rotation;
  std::erase_if(rest_, [](const RestPose& r) { return !r.transform; });
  rest_.push_back(RestPose{&t, t.localRotation()});
  return t.localRotation();
}

void Animator::enter(int index) {
  current_ = index;
  stateTime_ = 0;
  resolve(states_[static_cast<size_t>(index)]);
}

void Animator::resolve(State& s) {
  for (Target& t : s.targets) {
    t.isRoot = t.path.empty();
    Transform* tr = t.isRoot ? &transform() : transform().find(t.path);
    if (!tr && !s.reportedMissing)
      Log::error(where() + ": state \"" + s.name + "\" moves \"" + t.path +
                 "\", which is not below the animator's object; that part stays still.");
    t.transform = tr;
    // The pose before any state drove it is what the motions swing about.
    if (tr && !t.isRoot) restOf(*tr);
  }
  s.clipTargets.clear();
  if (s.clip)
    for (const auto& track : s.clip->tracks) {
      Transform* tr = track.path.empty() ? &transform() : transform().find(track.path);
      if (!tr && !s.reportedMissing)
        Log::error(where() + ": clip \"" + s.clip->name + "\" of state \"" + s.name + "\" animates \"" + track.path +
                   "\", which is not below the animator's object; that track is skipped.");
      s.clipTargets.emplace_back(tr);
    }
  s.reportedMissing = true;  // once per state, not at every entry
}

void Animator::leave(int index) {
  const State& s = states_[static_cast<size_t>(index)];
  if (s.motion == AnimatorMotion::Clip || s.motion == AnimatorMotion::None) return;
  for (const Target& t : s.targets)
    if (Transform* tr = t.transform.get(); tr && !t.isRoot) tr->setLocalRotation(restOf(*tr));
}

bool Animator::conditionsHold(const Transition& t, float normalized) const {
  if (t.exitTime >= 0 && normalized < t.exitTime) return false;
  for (const Condition& c : t.conditions) {
    const float v = parameters_[static_cast<size_t>(c.parameter)].value;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v != 0; break;
      case AnimatorConditionMode::IfNot: ok = v == 0; break;
      case AnimatorConditionMode::Trigger: ok = v != 0; break;
      case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// ---------------------------------------------------------------- the frame

void Animator::evaluate(float dt) {
  ensureCompiled();
  if (states_.empty()) return;
  if (current_ < 0) {
    int first = defaultState.empty() ? 0 : std::max(0, findState(defaultState));
    enter(first);
  }
  float previous = stateTime_;
  stateTime_ += dt * speed * states_[static_cast<size_t>(current_)].speed;
  const float normalized = stateTime_ / states_[static_cast<size_t>(current_)].length;

  const Transition* fired = nullptr;
  for (const Transition& t : transitions_)
    if (t.from < 0 && t.to != current_ && conditionsHold(t, normalized)) {
      fired = &t;
      break;
    }
  if (!fired)
    for (const Transition& t : transitions_)
      if (t.from == current_ && conditionsHold(t, normalized)) {
        fired = &t;
        break;
      }
  if (fired) {
    for (const Condition& c : fired->conditions)
      if (c.mode == AnimatorConditionMode::Trigger) parameters_[static_cast<size_t>(c.parameter)].value = 0;
    leave(current_);
    enter(fired->to);
    previous = 0;
  }
  applyPose(states_[static_cast<size_t>(current_)], previous, stateTime_);
}

void Animator::applyPose(const State& s, float previousTime, float time) {
  switch (s.motion) {
    case AnimatorMotion::None: break;
    case AnimatorMotion::Clip: applyClip(s, previousTime, time); break;
    default: applyProcedural(s, previousTime, time); break;
  }
}

void Animator::applyProcedural(const State& s, float previousTime, float time) {
  const bool swingsAboutX = s.motion != AnimatorMotion::Turn;
  const Vector3 axis = swingsAboutX ? Vector3::right() : Vector3::up();
  auto angleAt = [&](float t, size_t index) {
    const float progress = std::min(t / s.length, 1.0f);
    switch (s.motion) {
      case AnimatorMotion::Walk: {
        const float phase = (index % 2 == 1) ? kPi : 0.0f;
        return s.amplitude * std::sin(2.0f * kPi * t / s.length + phase);
      }
      case AnimatorMotion::Turn: return s.amplitude * progress;
      case AnimatorMotion::Fall: return s.amplitude * progress * progress;  // speeds up as it tips
      default: return 0.0f;
    }
  };
  for (size_t i = 0; i < s.targets.size(); ++i) {
    Transform* tr = s.targets[i].transform.get();
    if (!tr) continue;
    if (s.targets[i].isRoot) {
      if (!applyRootMotion) continue;
      const float delta = angleAt(time, i) - angleAt(previousTime, i);
      if (delta != 0) tr->setLocalRotation(tr->localRotation() * Quaternion::angleAxis(delta, axis));
    } else {
      tr->setLocalRotation(restOf(*tr) * Quaternion::angleAxis(angleAt(time, i), axis));
    }
  }
}

void Animator::applyClip(const State& s, float previousTime, float time) {
  const AnimationClip& clip = *s.clip;
  const float now = ClipSampler::localTime(clip, time);
  const float before = ClipSampler::localTime(clip, previousTime);
  // A looping clip that wrapped since the last frame: the motion to its end, then from its start.
  const bool wrapped = clip.loop && now < before;
  const float length = ClipSampler::length(clip);
  for (size_t i = 0; i < clip.tracks.size() && i < s.clipTargets.size(); ++i) {
    Transform* tr = s.clipTargets[i].get();
    if (!tr) continue;
    const auto& track = clip.tracks[i];
    if (!track.path.empty()) {
      if (!track.position.empty()) tr->setLocalPosition(ClipSampler::sampleVector(track.position, now));
      if (!track.rotation.empty()) tr->setLocalRotation(ClipSampler::sampleRotation(track.rotation, now));
      if (!track.scale.empty()) tr->setLocalScale(ClipSampler::sampleVector(track.scale, now));
      continue;
    }
    if (!applyRootMotion) continue;
    if (!track.position.empty()) {
      auto at = [&](float t) { return ClipSampler::sampleVector(track.position, t); };
      Vector3 d = wrapped ? (at(length) - at(before)) + (at(now) - at(0)) : at(now) - at(before);
      tr->setLocalPosition(tr->localPosition() + tr->localRotation() * d);
    }
    if (!track.rotation.empty()) {
      auto at = [&](float t) { return ClipSampler::sampleRotation(track.rotation, t); };
      Quaternion d = wrapped ? at(before).conjugate() * at(length) * at(0).conjugate() * at(now)
                             : at(before).conjugate() * at(now);
      tr->setLocalRotation((tr->localRotation() * d).normalized());
    }
  }
}

// ---------------------------------------------------------------- lifecycle

void Animator::awake() { compiled_ = false; }

void Animator::onEnable() {
  if (auto* system = world().findSystem<AnimationSystem>()) {
    system->add(*this);
  } else {
    Log::error(where() +
               " will not animate: the world has no AnimationSystem (add one with "
               "world.addSystem<AnimationSystem>() before building the scene).");
  }
}

void Animator::onDisable() {
  if (auto* system = world().findSystem<AnimationSystem>()) system->remove(*this);
}

}  // namespace quench
