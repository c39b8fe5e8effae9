#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace quench {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

enum class AnimatorConditionMode {
  If,        ///< bool parameter is true
  IfNot,     ///< bool parameter is false
  Trigger,   ///< trigger parameter is set (and is consumed when the transition fires)
  Equals,    ///< float or int parameter == threshold
  NotEqual,  ///< float or int parameter != threshold
  Greater,   ///< float or int parameter > threshold
  Less,      ///< float or int parameter < threshold
};

// What a state does to the model while it is current. Procedural motions drive the named
// child transforms (or the animator's own object for the path "") relative to their rest pose.
enum class AnimatorMotion {
  None,  ///< holds the pose
  Clip,  ///< plays the state's AnimationClip
  Walk,  ///< targets swing about their local x, alternately: the 1st, 3rd... against the 2nd, 4th...
  Turn,  ///< targets turn about their local y by `amplitude` degrees over `length` seconds
  Fall,  ///< targets tip forward about their local x by `amplitude` degrees, faster and faster
};

// The structs below are the animator's fields: described for scene files, copies, the state
// dump, the live editor and `set` (written as objects, e.g. {"name": "Walk", "motion": "walk",
// "targets": ["LeftLeg", "RightLeg"]}), and what addParameter, addState and addTransition take.

// A parameter: its name, type ("bool", "float", "int", "trigger") and starting value (bools and
// triggers are set when it is not 0).
struct AnimatorParameterDef {
  std::string name{};
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0;
};
void describeStruct(StructBuilder<AnimatorParameterDef>& type);

// One state. `motion` is written "none", "clip", "walk", "turn" or "fall".
struct AnimatorStateDef {
  std::string name{};
  AnimatorMotion motion = AnimatorMotion::None;  ///< None with a clip means Clip
  AssetRef<AnimationClip> clip{};      ///< for Clip
  std::vector<std::string> targets{};  ///< paths below the animator's object; "" (or none) is the object itself
  float amplitude = 0;               ///< (degrees) walk swing, turn or tip angle; 0 = the motion's default
  float length = 0;                  ///< (s) walk cycle, turn or fall time; 0 = the clip's length or 1 s
  float speed = 1;                   ///< playback rate of this state
};
void describeStruct(StructBuilder<AnimatorStateDef>& type);

// `mode` is written "true", "false", "trigger", "equals", "notEqual", "greater" or "less".
struct AnimatorConditionDef {
  std::string parameter{};
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};
void describeStruct(StructBuilder<AnimatorConditionDef>& type);

// A transition out of `from` ("*" for any state) into `to`. It fires when all its conditions
// hold and, if `exitTime` is not negative, once the state's normalized time has reached it.
struct AnimatorTransitionDef {
  std::string from{};
  std::string to{};
  float exitTime = -1;
  std::vector<AnimatorConditionDef> conditions{};
};
void describeStruct(StructBuilder<AnimatorTransitionDef>& type);

// A state machine driven by named parameters. Its parameters, states and transitions are
// described fields, so scene files and copies carry them; addParameter, addState and
// addTransition append to them. The machine is built from them when first needed and again
// after the scene loader, the live editor or a script changes one (keeping the current state
// and the parameters' values); code that edits them directly after the animator has run calls
// fieldsChanged(). Evaluated once per frame by the
// AnimationSystem (which must be in the world): the current state's time advances, at most one
// transition fires (any-state transitions are checked first, then the current state's, in
// order), then the state's pose is applied. Transitions switch at once, without blending.
//
// Root motion: the animator's own transform is moved by a state (procedural target "" or a
// clip track with path "") only when `applyRootMotion` is set, and then by the change since
// the last frame, so other code may move the object too.
class Animator : public Behaviour {
 public:
  float speed = 1;  ///< playback rate of every state
  bool applyRootMotion = true;
  std::string defaultState;  ///< entered first; empty for the first state

  std::vector<AnimatorParameterDef> parameters;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransitionDef> transitions;

  void addParameter(const std::string& name, AnimatorParameterType type, float initial = 0);
  void addState(const AnimatorStateDef& state);
  void addTransition(const AnimatorTransitionDef& transition);
  // The machine is rebuilt from the fields before it is next used.
  void fieldsChanged() { compiled_ = false; }
  // The same, as the description's change hook.
  void fieldChanged(const FieldInfo& field);

  // Parameters. An unknown name or a parameter of another type is an error line; getters then
  // return false or 0.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  // A trigger stays set until a transition that needs it fires, or until reset.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool hasParameter(std::string_view name) const;
  // A parameter's identifier: the same number for the same name in every run, so a behaviour
  // may work it out once and set the parameter by it. The machine keeps each parameter's
  // identifier, so these look-ups compare numbers, not names; an identifier that matches no
  // parameter (or one of another type) is an error line, as for names.
  static int stringToHash(std::string_view name);
  void setBool(int id, bool value);
  bool getBool(int id) const;
  void setFloat(int id, float value);
  void setTrigger(int id);
  bool hasParameter(int id) const;

  // Enters a state at once, from its start. False, with an error line, for an unknown state.
  bool play(std::string_view stateName);
  // Name of the current state; empty before the first evaluation or without states.
  const std::string& currentState() const;
  // Time in the current state over its length: 0 at entry, 1 after one length, then beyond.
  float normalizedTime() const;
  bool hasState(std::string_view name) const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AnimationSystem;
  struct Parameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float value = 0;  ///< bools and triggers: 0 or 1; ints: whole numbers
    int id = 0;       ///< stringToHash(name), worked out once when the machine is built
  };
  struct Target {
    std::string path;
    Ref<Transform> transform;
    bool isRoot = false;
    Quaternion rest;  ///< restOf(transform), noted when the target is resolved
  };
  struct State {
    std::string name;
    AnimatorMotion motion = AnimatorMotion::None;
    AssetRef<AnimationClip> clip;
    std::vector<Target> targets;
    std::vector<Ref<Transform>> clipTargets;  ///< one per clip track
    float amplitude = 0;
    float length = 1;
    float speed = 1;
    bool reportedMissing = false;  ///< missing targets have been logged
  };
  struct Condition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
  };
  struct Transition {
    int from = -1;  ///< -1 for any state
    int to = -1;
    float exitTime = -1;
    std::vector<Condition> conditions;
  };
  struct RestPose {
    Ref<Transform> transform;
    Quaternion rotation;
  };

  void evaluate(float dt);
  // Builds the run-time machine from the described fields.
  void compile();
  void ensureCompiled() const;
  int findState(std::string_view name) const;
  Parameter* findParameter(std::string_view name, AnimatorParameterType type, const char* use) const;
  Parameter* findParameter(int id, AnimatorParameterType type, const char* use) const;
  // The error line for a parameter of the wrong type.
  void reportWrongType(const Parameter& p, AnimatorParameterType type, const char* use) const;
  bool conditionsHold(const Transition& t, float normalized) const;
  void enter(int state);
  // Finds the transforms the state drives and notes their rest poses.
  void resolve(State& s);
  void leave(int state);
  void applyPose(const State& s, float previousTime, float time);
  void applyProcedural(const State& s, float previousTime, float time);
  void applyClip(const State& s, float previousTime, float time);
  Quaternion restOf(Transform& t);
  std::string where() const;

  mutable bool compiled_ = false;
  mutable std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<RestPose> rest_;
  int current_ = -1;
  float stateTime_ = 0;  ///< (s) of state time, speed applied
};

}  // namespace quench
