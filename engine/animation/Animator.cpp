/*
 * Runs a state machine that poses an object and its descendants. The authored lists of parameters,
 * states and transitions are turned into indexed private lists by compile(). Edits only clear
 * `compiled_`, and the next query or frame rebuilds before reading. While enabled, the component
 * is stepped by AnimationSystem through evaluate(), which advances the state's time, takes at most
 * one transition and then writes the pose. Setters and conditions meet in the parameter values,
 * which last from frame to frame. The motions turn descendants about a remembered rest rotation,
 * while the animator's own object gets only per-frame increments.
 */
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

namespace {

// typeName() and compile() index the type and mode tables by the enum's integer value, so their
// order has to follow the enumerators. The size of `kModeNames` also serves as the upper bound for
// a valid mode.
const char* const kParameterTypeNames[] = {"bool", "float", "int", "trigger"};
const char* const kMotionNames[] = {"none", "clip", "walk", "turn", "fall"};
const char* const kModeNames[] = {"true", "false", "trigger", "equals", "notEqual", "greater", "less"};

// Taking the array by reference keeps its length N; passed as a plain pointer it would leave
// std::end nothing to work with.
template <size_t N>
std::vector<std::string> namesOf(const char* const (&names)[N]) {
  return std::vector<std::string>(std::begin(names), std::end(names));
}

// Joins the names with ", " and puts none before the first, for error texts such as "true, false,
// trigger".
template <size_t N>
std::string listOf(const char* const (&names)[N]) {
  std::string out;
  for (size_t i = 0; i < N; ++i) out += (i ? ", " : "") + std::string(names[i]);
  return out;
}

// Degrees used when a state's amplitude is 0, so an authored 0 means "unset" and not "hold still".
float defaultAmplitude(AnimatorMotion m) { return m == AnimatorMotion::Walk ? 30.0f : 90.0f; }

// Indexes without a bounds check: `t` has to be one of the listed types.
const char* typeName(AnimatorParameterType t) { return kParameterTypeNames[static_cast<int>(t)]; }

}  // namespace

void describeStruct(StructBuilder<AnimatorParameterDef>& type) {
  type.field("name", &AnimatorParameterDef::name);
  type.field("type", &AnimatorParameterDef::type).names(namesOf(kParameterTypeNames));
  type.field("default", &AnimatorParameterDef::defaultValue);
}

void describeStruct(StructBuilder<AnimatorStateDef>& type) {
  type.field("name", &AnimatorStateDef::name);
  type.field("motion", &AnimatorStateDef::motion).names(namesOf(kMotionNames));
  type.field("clip", &AnimatorStateDef::clip);
  type.field("targets", &AnimatorStateDef::targets);
  type.field("amplitude", &AnimatorStateDef::amplitude).unit("degrees");
  type.field("length", &AnimatorStateDef::length).unit("s");
  type.field("speed", &AnimatorStateDef::speed);
}

void describeStruct(StructBuilder<AnimatorConditionDef>& type) {
  type.field("parameter", &AnimatorConditionDef::parameter);
  type.field("mode", &AnimatorConditionDef::mode).names(namesOf(kModeNames));
  type.field("threshold", &AnimatorConditionDef::threshold);
}

void describeStruct(StructBuilder<AnimatorTransitionDef>& type) {
  type.field("from", &AnimatorTransitionDef::from);
  type.field("to", &AnimatorTransitionDef::to);
  type.field("exitTime", &AnimatorTransitionDef::exitTime);
  type.field("conditions", &AnimatorTransitionDef::conditions);
}

QUENCH_COMPONENT(Animator) {
  type.field("speed", &Animator::speed).range(0, 10);
  type.field("applyRootMotion", &Animator::applyRootMotion);
  type.field("defaultState", &Animator::defaultState);
  type.field("parameters", &Animator::parameters);
  type.field("states", &Animator::states);
  type.field("transitions", &Animator::transitions);
  // Edits made through the described fields must also invalidate the compiled lists, as the add
  // methods do.
  type.onFieldChanged(&Animator::fieldChanged);
}

// ---------------------------------------------------------------- building

void Animator::addParameter(const std::string& name, AnimatorParameterType type, float initial) {
  parameters.push_back(AnimatorParameterDef{name, type, initial});
  // The rebuild waits for the next query or frame. A run of add calls therefore compiles once, and
  // a transition may be added before the states it names.
  compiled_ = false;
}

void Animator::addState(const AnimatorStateDef& s) {
  states.push_back(s);
  compiled_ = false;
}

void Animator::addTransition(const AnimatorTransitionDef& t) {
  transitions.push_back(t);
  compiled_ = false;
}

// Any field counts, even `speed`. That costs a rebuild but loses nothing, since compile() carries
// over parameter values, the current state and its time.
void Animator::fieldChanged(const FieldInfo& /*field*/) { compiled_ = false; }

std::string Animator::where() const { return "Animator on \"" + gameObject().name() + "\""; }

// Const queries have to see up-to-date lists too, hence the cast. Public methods that read the
// private lists call this first.
void Animator::ensureCompiled() const {
  if (!compiled_) const_cast<Animator*>(this)->compile();
}

// Works in a fixed order: parameters, then states, then transitions, because a transition stores
// indices into the other two lists. A faulty entry is logged and left out, and the rest still
// works.
void Animator::compile() {
  compiled_ = true;
  // A rebuild (after addState and the like) keeps parameter values and the current state.
  std::vector<Parameter> oldParameters = std::move(parameters_);
  // The state is remembered by name because its index may mean another state after the rebuild. It
  // has to be copied before `states_` is cleared.
  std::string oldState = current_ >= 0 ? states_[static_cast<size_t>(current_)].name : std::string();
  parameters_.clear();
  states_.clear();
  transitions_.clear();

  for (const AnimatorParameterDef& def : parameters) {
    if (std::any_of(parameters_.begin(), parameters_.end(), [&](const Parameter& p) { return p.name == def.name; })) {
      Log::error(where() + ": parameter \"" + def.name + "\" is declared twice; the second one is left out.");
      continue;
    }
    // The hash is kept so that the overloads taking an id can match what stringToHash() returned
    // to the caller.
    Parameter p{def.name, def.type, def.defaultValue, stringToHash(def.name)};
    // Conditions and getters test against zero, but the stored value is kept to exactly 0 or 1: a
    // default of 5 becomes 1.
    if (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger)
      p.value = p.value != 0 ? 1.0f : 0.0f;
    // An int default of 2.5 becomes 3, so getInteger() and the comparisons see the same whole
    // number.
    if (p.type == AnimatorParameterType::Int) p.value = std::round(p.value);
    // Runs after the default is set so that a live value wins, a pending trigger included. A
    // parameter whose type changed starts from its new default.
    for (const Parameter& old : oldParameters)
      if (old.name == p.name && old.type == p.type) p.value = old.value;
    parameters_.push_back(p);
  }

  for (const AnimatorStateDef& def : states) {
    State s;
    s.name = def.name;
    s.clip = def.clip;
    // A clip given without a motion is meant to be played.
    s.motion = def.motion == AnimatorMotion::None && s.clip ? AnimatorMotion::Clip : def.motion;
    // Falling back to no motion keeps the state in the list, so transitions that name it still
    // resolve and its time still runs.
    if (s.motion == AnimatorMotion::Clip && !s.clip) {
      Log::error(where() + ": state \"" + s.name + "\" plays a clip but has none; set the state's clip.");
      s.motion = AnimatorMotion::None;
    }
    // No targets drives the animator's own object.
    const std::vector<std::string> paths = def.targets.empty() ? std::vector<std::string>{""} : def.targets;
    for (const std::string& path : paths) {
      Target t;
      t.path = path;
      s.targets.push_back(std::move(t));
    }
    s.amplitude = def.amplitude != 0 ? def.amplitude : defaultAmplitude(s.motion);
    float length = def.length;
    // A clip's own length replaces the authored one. The next line turns a length of 0 or less
    // into 1 s, because normalizedTime(), evaluate() and the motions divide by it.
    if (s.motion == AnimatorMotion::Clip) length = ClipSampler::length(*s.clip);
    s.length = length > 0 ? length : 1.0f;
    s.speed = def.speed;
    // findState() sees only the states accepted so far, so the first of two equal names wins.
    if (findState(s.name) >= 0) {
      Log::error(where() + ": state \"" + s.name + "\" is declared twice; the second one is left out.");
      continue;
    }
    states_.push_back(std::move(s));
  }

  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransitionDef& def = transitions[i];
    Transition t;
    // -1 is both the mark for "from any state" and findState()'s answer for an unknown name. The
    // test below therefore looks at the text again to tell "*" from a misspelt state.
    t.from = def.from == "*" ? -1 : findState(def.from);
    t.to = findState(def.to);
    if ((t.from < 0 && def.from != "*") || t.to < 0) {
      Log::error(where() + ": transition " + std::to_string(i) + " (\"" + def.from + "\" to \"" + def.to +
                 "\") names a state it does not have; that transition is left out.");
      continue;
    }
    t.exitTime = def.exitTime;
    bool broken = false;
    // One bad condition drops the whole transition: without that condition it would fire more
    // readily than it was written to. Checking stops at the first problem.
    for (size_t ci = 0; ci < def.conditions.size() && !broken; ++ci) {
      const AnimatorConditionDef& c = def.conditions[ci];
      // As an unsigned number a negative mode becomes huge, so the single upper-bound test catches
      // values off either end of the table.
      const auto mode = static_cast<size_t>(c.mode);
      const std::string modeText = mode < std::size(kModeNames) ? kModeNames[mode] : std::to_string(mode);
      auto p = std::find_if(parameters_.begin(), parameters_.end(), [&](const Parameter& q) { return q.name == c.parameter; });
      std::string problem;
      if (mode >= std::size(kModeNames)) {
        problem = "has mode " + modeText + " (use one of " + listOf(kModeNames) + ")";
      } else if (p == parameters_.end()) {
        problem = "tests parameter \"" + c.parameter + "\", which is not declared";
      } else {
        // Which types a mode accepts: If and IfNot need a bool, Trigger needs a trigger, and the
        // four comparisons need a float or an int.
        const bool fits = (c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot)
                              ? p->type == AnimatorParameterType::Bool
                          : c.mode == AnimatorConditionMode::Trigger
                              ? p->type == AnimatorParameterType::Trigger
                              : (p->type == AnimatorParameterType::Float || p->type == AnimatorParameterType::Int);
        if (!fits) problem = "uses mode \"" + modeText + "\" on " + typeName(p->type) + " parameter \"" + c.parameter + "\"";
      }
      if (!problem.empty()) {
        Log::error(where() + ": condition " + std::to_string(ci) + " of transition " + std::to_string(i) + " " + problem +
                   "; that transition is left out.");
        broken = true;
        continue;
      }
      // Stores the parameter's position, which conditionsHold() uses directly without searching by
      // name every frame. It holds until the next compile().
      t.conditions.push_back(Condition{static_cast<int>(p - parameters_.begin()), c.mode, c.threshold});
    }
    if (broken) continue;
    // A negative exit time means none. An exit time of 0 is a real one, already reached when the
    // state is entered.
    if (t.conditions.empty() && t.exitTime < 0) {
      Log::error(where() + ": a transition into \"" + states_[static_cast<size_t>(t.to)].name +
                 "\" has neither conditions nor an exit time, so it would fire every frame; it is left out.");
      continue;
    }
    transitions_.push_back(std::move(t));
  }

  // If the state is gone, -1 makes the next evaluate() enter the default state.
  current_ = oldState.empty() ? -1 : findState(oldState);
  // The rebuilt state has no transforms yet; without this the pose would stop until the next
  // entry. `stateTime_` is left alone, so the motion goes on where it was. Missing paths are
  // reported again, as the new state has not reported them.
  if (current_ >= 0) resolve(states_[static_cast<size_t>(current_)]);
  if (!defaultState.empty() && findState(defaultState) < 0)
    Log::error(where() + ": default state \"" + defaultState + "\" is not one of its states; it starts in the first.");
}

// ---------------------------------------------------------------- parameters

Animator::Parameter* Animator::findParameter(std::string_view name, AnimatorParameterType type,
                                             const char* use) const {
  // The returned pointer leads into `parameters_` and is good only until the next compile(), so
  // callers use it at once and do not keep it.
  ensureCompiled();
  for (Parameter& p : parameters_) {
    if (p.name != name) continue;
    if (p.type == type) return &p;
    // Names are unique after compile(), so a match of the wrong type ends the search.
    reportWrongType(p, type, use);
    return nullptr;
  }
  Log::error(where() + ": " + use + " on parameter \"" + std::string(name) +
             "\", which it does not have; declare it in parameters.");
  return nullptr;
}

// Ids are hashes. Should two names share one, the parameter declared first answers for both.
Animator::Parameter* Animator::findParameter(int id, AnimatorParameterType type, const char* use) const {
  ensureCompiled();
  for (Parameter& p : parameters_) {
    if (p.id != id) continue;
    if (p.type == type) return &p;
    reportWrongType(p, type, use);
    return nullptr;
  }
  Log::error(where() + ": " + use + " on parameter " + std::to_string(id) +
             ", which matches none of its parameters; declare it in parameters.");
  return nullptr;
}

void Animator::reportWrongType(const Parameter& p, AnimatorParameterType type, const char* use) const {
  Log::error(where() + ": " + use + " on parameter \"" + p.name + "\", which is a " + typeName(p.type) + ", not a " +
             typeName(type) + ".");
}

// Asks without logging and whatever the type, so it suits a check before a setter that would log
// an error.
bool Animator::hasParameter(std::string_view name) const {
  ensureCompiled();
  return std::any_of(parameters_.begin(), parameters_.end(), [&](const Parameter& p) { return p.name == name; });
}
bool Animator::hasParameter(int id) const {
  ensureCompiled();
  return std::any_of(parameters_.begin(), parameters_.end(), [&](const Parameter& p) { return p.id == id; });
}

void Animator::setBool(std::string_view name, bool value) {
  if (Parameter* p = findParameter(name, AnimatorParameterType::Bool, "setBool")) p->value = value ? 1.0f : 0.0f;
}
int Animator::stringToHash(std::string_view name) {
  // FNV-1a over the name's bytes.
  uint32_t h = 2166136261u;
  // Unsigned bytes matter: a signed char above 127 would be sign-extended and flip the upper bits
  // of the hash as well.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  // Ids may be negative: "a" hashes to 3826002220 and is returned as -468965076. They are only
  // compared for equality.
  return static_cast<int>(h);
}
void Animator::setBool(int id, bool value) {
  if (Parameter* p = findParameter(id, AnimatorParameterType::Bool, "setBool")) p->value = value ? 1.0f : 0.0f;
}
bool Animator::getBool(int id) const {
  Parameter* p = findParameter(id, AnimatorParameterType::Bool, "getBool");
  // A missing or mistyped parameter reads as false after the error line, the same as one that is
  // off.
  return p && p->value != 0;
}
void Animator::setFloat(int id, float value) {
  if (Parameter* p = findParameter(id, AnimatorParameterType::Float, "setFloat")) p->value = value;
}
void Animator::setTrigger(int id) {
  if (Parameter* p = findParameter(id, AnimatorParameterType::Trigger, "setTrigger")) p->value = 1;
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
  // Held as a float like every parameter, so whole numbers are exact up to 16,777,216; 16,777,217
  // reads back as 16,777,216.
  if (Parameter* p = findParameter(name, AnimatorParameterType::Int, "setInteger")) p->value = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) const {
  Parameter* p = findParameter(name, AnimatorParameterType::Int, "getInteger");
  return p ? static_cast<int>(p->value) : 0;
}
void Animator::setTrigger(std::string_view name) {
  // Stays set until a transition that tests it fires or resetTrigger() clears it. Setting it twice
  // before then counts once.
  if (Parameter* p = findParameter(name, AnimatorParameterType::Trigger, "setTrigger")) p->value = 1;
}
void Animator::resetTrigger(std::string_view name) {
  if (Parameter* p = findParameter(name, AnimatorParameterType::Trigger, "resetTrigger")) p->value = 0;
}

// ---------------------------------------------------------------- states

int Animator::findState(std::string_view name) const {
  // Does not compile first, because compile() itself calls this on a half-built list. Other
  // callers have to call ensureCompiled() beforehand.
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
  // Leaving before entering also applies when the named state is the current one, which then
  // restarts from time 0.
  if (current_ >= 0) leave(current_);
  enter(s);
  // Poses the descendants now instead of at the next frame. With both times 0, the animator's own
  // object does not move.
  applyPose(states_[static_cast<size_t>(s)], 0, 0);
  return true;
}

const std::string& Animator::currentState() const {
  // Gives the reference something to name before any state has been entered. A state's own name is
  // valid only until the next rebuild.
  static const std::string none;
  ensureCompiled();
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : none;
}

float Animator::normalizedTime() const {
  ensureCompiled();
  // Not wrapped: 3 s into a 2 s state gives 1.5.
  return current_ >= 0 ? stateTime_ / states_[static_cast<size_t>(current_)].length : 0.0f;
}

// The first call for a transform notes its rotation as the rest, so it has to come before a motion
// turns it; resolve() sees to that. The notes outlive a rebuild, and entries of destroyed
// transforms are dropped when a new one is added.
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
  // Paths are looked up at each entry, so children added or renamed since the last one are found.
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
    // The pose before any state drove it is what the motions swing about; kept with the target,
    // since a transform's rest pose, once noted, stays what it is.
    if (tr && !t.isRoot) t.rest = restOf(*tr);
  }
  // Gets one entry per track, null where the path is missing, because applyClip() pairs tracks and
  // targets by index.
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
  // Only the swinging motions are undone, so the next state starts from the rest rotation. A
  // clip's last pose stays, and so does any turn made by the animator's own object.
  if (s.motion == AnimatorMotion::Clip || s.motion == AnimatorMotion::None) return;
  for (const Target& t : s.targets)
    if (Transform* tr = t.transform.get(); tr && !t.isRoot) tr->setLocalRotation(restOf(*tr));
}

bool Animator::conditionsHold(const Transition& t, float normalized) const {
  // Exit time counts in state lengths: with a 2 s state, 0.75 is reached at 1.5 s. As time is not
  // wrapped, it stays reached in later loops. The conditions must then all hold as well.
  if (t.exitTime >= 0 && normalized < t.exitTime) return false;
  for (const Condition& c : t.conditions) {
    const float v = parameters_[static_cast<size_t>(c.parameter)].value;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v != 0; break;
      case AnimatorConditionMode::IfNot: ok = v == 0; break;
      case AnimatorConditionMode::Trigger: ok = v != 0; break;
      // An exact comparison, which suits int parameters; a threshold of 2.5 can never equal one.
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
    // An unknown default gives -1, which the max turns into the first state.
    int first = defaultState.empty() ? 0 : std::max(0, findState(defaultState));
    enter(first);
  }
  float previous = stateTime_;
  // Both speeds multiply: a frame of 0.02 s at animator speed 2 and state speed 0.5 advances 0.02
  // s.
  stateTime_ += dt * speed * states_[static_cast<size_t>(current_)].speed;
  const float normalized = stateTime_ / states_[static_cast<size_t>(current_)].length;

  // Transitions from any state are tried before those of the current state, each group in list
  // order, and the first that holds wins. The any-state ones skip the current state as a target;
  // otherwise a bool left on would restart it every frame.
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
    // Uses up only the triggers this transition tested, and only once it has been chosen. Others
    // stay pending for a later frame.
    for (const Condition& c : fired->conditions)
      if (c.mode == AnimatorConditionMode::Trigger) parameters_[static_cast<size_t>(c.parameter)].value = 0;
    leave(current_);
    enter(fired->to);
    // enter() put the time back to 0. With the old `previous`, the new state's root motion would
    // be measured backwards from the old state's time.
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
    // Turn and Fall stop at the full amplitude once the length is over. Walk uses the unbounded
    // time and keeps swinging.
    const float progress = std::min(t / s.length, 1.0f);
    switch (s.motion) {
      case AnimatorMotion::Walk: {
        // Odd targets run half a cycle apart from even ones. With amplitude 30 and length 1, at
        // 0.25 s target 0 is at 30 degrees and target 1 at -30.
        const float phase = (index % 2 == 1) ? kPi : 0.0f;
        return s.amplitude * std::sin(2.0f * kPi * t / s.length + phase);
      }
      case AnimatorMotion::Turn: return s.amplitude * progress;
      // Halfway through with amplitude 90 this gives 22.5 degrees, where Turn gives 45.
      case AnimatorMotion::Fall: return s.amplitude * progress * progress;  // speeds up as it tips
      default: return 0.0f;
    }
  };
  for (size_t i = 0; i < s.targets.size(); ++i) {
    Transform* tr = s.targets[i].transform.get();
    if (!tr) continue;
    if (s.targets[i].isRoot) {
      if (!applyRootMotion) continue;
      // Adds just this frame's share, so turns made by other code are kept: a 90-degree Turn over
      // 1 s adds 9 degrees between 0.5 s and 0.6 s.
      const float delta = angleAt(time, i) - angleAt(previousTime, i);
      if (delta != 0) tr->setLocalRotation(tr->localRotation() * Quaternion::angleAxis(delta, axis));
    } else {
      // Set from the rest rotation each frame and not from the last pose, so rounding errors do
      // not add up.
      tr->setLocalRotation(s.targets[i].rest * Quaternion::angleAxis(angleAt(time, i), axis));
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
    // Descendants take the sampled local pose outright. A channel without keys leaves that part of
    // the transform as it is.
    if (!track.path.empty()) {
      if (!track.position.empty()) tr->setLocalPosition(ClipSampler::sampleVector(track.position, now));
      if (!track.rotation.empty()) tr->setLocalRotation(ClipSampler::sampleRotation(track.rotation, now));
      if (!track.scale.empty()) tr->setLocalScale(ClipSampler::sampleVector(track.scale, now));
      continue;
    }
    // A track with an empty path moves the animator's own object by differences, in position and
    // rotation only.
    if (!applyRootMotion) continue;
    if (!track.position.empty()) {
      auto at = [&](float t) { return ClipSampler::sampleVector(track.position, t); };
      // In a 1 s loop going from 0.9 to 0.1, the step is the motion from 0.9 to 1 plus that from 0
      // to 0.1. A plain difference would throw the object back to the start of the loop.
      Vector3 d = wrapped ? (at(length) - at(before)) + (at(now) - at(0)) : at(now) - at(before);
      // The step is turned by the object's current rotation, so the clip's motion follows the way
      // it faces. This frame's rotation keys are applied afterwards.
      tr->setLocalPosition(tr->localPosition() + tr->localRotation() * d);
    }
    if (!track.rotation.empty()) {
      auto at = [&](float t) { return ClipSampler::sampleRotation(track.rotation, t); };
      // For unit quaternions the conjugate is the inverse, so this is the turn from `before` to
      // `now`: 30 to 50 degrees about one axis gives 20. After a wrap, the turn to the end and the
      // turn from the start are chained.
      Quaternion d = wrapped ? at(before).conjugate() * at(length) * at(0).conjugate() * at(now)
                             : at(before).conjugate() * at(now);
      // Each frame multiplies onto the last result, so it is normalized to keep rounding errors
      // from building up.
      tr->setLocalRotation((tr->localRotation() * d).normalized());
    }
  }
}

// ---------------------------------------------------------------- lifecycle

void Animator::awake() { compiled_ = false; }

void Animator::onEnable() {
  // The system is looked up only on enabling. One added to the world later does not pick this
  // animator up until it is enabled again.
  if (auto* system = world().findSystem<AnimationSystem>()) {
    system->add(*this);
  } else {
    Log::error(where() +
               " will not animate: the world has no AnimationSystem (add one with "
               "world.addSystem<AnimationSystem>() before building the scene).");
  }
}

void Animator::onDisable() {
  // Only stops the stepping: state, time and parameters stay, so enabling again goes on from the
  // same point.
  if (auto* system = world().findSystem<AnimationSystem>()) system->remove(*this);
}

}  // namespace quench
