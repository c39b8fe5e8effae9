/*
 * Small state machines are built on an Animator, run for a counted number of frames, and then
 * checked for the active state, the pose of the objects and the text in the log. The fixture
 * supplies a robot hierarchy and a world with an AnimationSystem, which moves the machines on as
 * frames pass. Most tests declare parameters, states and transitions first, then change parameters
 * between calls to h.frames, since a transition is taken during a frame. Expected values follow
 * from a step of 1/60 s: 15 frames are a quarter of a second.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/animation/AnimationSystem.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

using quench::testing::kDt;
using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

// A robot built from primitives: a body with two legs below its root.
class AnimatorTest : public ::testing::Test {
 protected:
  // The member initializers have run by now, so robot already exists. Both legs hang below Body,
  // hence target paths such as "Body/LeftLeg" in the tests.
  AnimatorTest() {
    h.world().addSystem<AnimationSystem>();
    body = &h.object("Body", &robot);
    leftLeg = &h.object("LeftLeg", body);
    rightLeg = &h.object("RightLeg", body);
  }
  // Degrees the transform is turned about `axis` from identity (signed).
  static float angleAbout(const Transform& t, Vector3 axis) {
    // A turn by angle t about a unit axis has the vector part axis * sin(t/2) and w = cos(t/2), so
    // twice the arctangent gives t with its sign. For 90 degrees about x, x and w are both 0.707,
    // atan2 gives 45 degrees and doubling gives 90. Any turn about another axis drops out of the
    // dot product.
    Quaternion q = t.localRotation();
    Vector3 v{q.x, q.y, q.z};
    return 2.0f * std::atan2(Vector3::dot(v, axis), q.w) * kRadToDeg;
  }

  // Members are initialized in the order they are declared. The harness has to stay above robot,
  // whose initializer already calls h.object.
  testing::Harness h;
  GameObject& robot = h.object("Robot");
  GameObject* body = nullptr;
  GameObject* leftLeg = nullptr;
  GameObject* rightLeg = nullptr;
};

TEST_F(AnimatorTest, TriggerFiresOneTransitionOnceAndIsConsumed) {
  auto& a = robot.addComponent<Animator>();
  a.addParameter("Jump", Type::Trigger);
  a.addState({.name = "Idle"});
  a.addState({.name = "Jumping", .length = 0.5f});
  a.addTransition({.from = "Idle", .to = "Jumping", .conditions = {{"Jump", Mode::Trigger}}});
  // With an exit time and no condition, the state is left once it has played through one full
  // length, here 0.5 s or 30 frames.
  a.addTransition({.from = "Jumping", .to = "Idle", .exitTime = 1.0f});

  h.frames(2, kDt);
  EXPECT_EQ(a.currentState(), "Idle");
  a.setTrigger("Jump");
  h.frames(1, kDt);
  EXPECT_EQ(a.currentState(), "Jumping");
  h.frames(40, kDt);  // the jump ends after 0.5 s
  EXPECT_EQ(a.currentState(), "Idle");
  // Another half second in Idle gives a leftover trigger 30 chances to fire, though one frame
  // would be enough to start a second jump.
  h.frames(30, kDt);
  EXPECT_EQ(a.currentState(), "Idle") << "the trigger was used up by the first jump";
}

TEST_F(AnimatorTest, TriggerWaitsForATransitionThatCanUseItOrForReset) {
  auto& a = robot.addComponent<Animator>();
  a.addParameter("Jump", Type::Trigger);
  a.addState({.name = "Idle"});
  a.addState({.name = "Jumping", .length = 0.5f});
  a.addTransition({.from = "Idle", .to = "Jumping", .conditions = {{"Jump", Mode::Trigger}}});
  a.addTransition({.from = "Jumping", .to = "Idle", .exitTime = 1.0f});
  a.play("Jumping");
  a.setTrigger("Jump");  // nothing out of Jumping needs it
  // The first jump ends after about 30 of the 40 frames and Idle passes the waiting trigger
  // straight on. The second jump is then about 10 frames old, a normalized time near 0.33, while a
  // first jump still running would read about 1.33. That is why the time is checked along with the
  // name.
  h.frames(40, kDt);
  EXPECT_EQ(a.currentState(), "Jumping") << "back in Idle, the trigger fired again at once";
  EXPECT_LT(a.normalizedTime(), 0.5f);

  // These frames let the second jump finish, so the machine rests in Idle with its trigger spent
  // before the next step.
  h.frames(40, kDt);
  a.setTrigger("Jump");
  // The reset comes before any frame has run, so no transition gets to see the trigger.
  a.resetTrigger("Jump");
  h.frames(5, kDt);
  EXPECT_EQ(a.currentState(), "Idle");
}

// One row of the condition table: set changes the parameters of an animator already in Idle, and
// state is the state expected one frame later. The name becomes part of the gtest name, so it must
// be unique and free of spaces.
struct ConditionCase {
  const char* name;
  std::function<void(Animator&)> set;
  const char* state;
};

// Joining the two bases keeps the robot fixture and adds GetParam() for the table rows.
class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

// Idle -> Walk when Speed > 0.1 and Grounded; Walk -> Idle when Speed < 0.1; any state -> Dead
// when Dead; Idle -> Wave when Gesture == 2.
TEST_P(AnimatorConditionTest, ChoosesTheState) {
  auto& a = robot.addComponent<Animator>();
  a.addParameter("Speed", Type::Float);
  // The third argument is the starting value, and 1 means true for a bool. Rows that leave
  // Grounded alone therefore run on the ground.
  a.addParameter("Grounded", Type::Bool, 1);
  a.addParameter("Dead", Type::Bool);
  a.addParameter("Gesture", Type::Int);
  a.addState({.name = "Idle"});
  a.addState({.name = "Walk"});
  a.addState({.name = "Dead"});
  a.addState({.name = "Wave"});
  a.addTransition({.from = "Idle", .to = "Walk", .conditions = {{"Speed", Mode::Greater, 0.1f}, {"Grounded", Mode::If}}});
  a.addTransition({.from = "Walk", .to = "Idle", .conditions = {{"Speed", Mode::Less, 0.1f}}});
  a.addTransition({.from = "*", .to = "Dead", .conditions = {{"Dead", Mode::If}}});
  a.addTransition({.from = "Idle", .to = "Wave", .conditions = {{"Gesture", Mode::Equals, 2}}});
  // This frame enters Idle, the first state added, before the row changes anything. The next frame
  // then tests transitions out of Idle.
  h.frames(1, kDt);
  GetParam().set(a);
  h.frames(1, kDt);
  EXPECT_EQ(a.currentState(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{"NothingSetStaysIdle", [](Animator&) {}, "Idle"},
        ConditionCase{"FastAndGroundedWalks", [](Animator& a) { a.setFloat("Speed", 2); }, "Walk"},
        ConditionCase{"AtTheThresholdDoesNotWalk", [](Animator& a) { a.setFloat("Speed", 0.1f); }, "Idle"},
        ConditionCase{"FastInTheAirDoesNotWalk",
                      [](Animator& a) {
                        // Speed alone would satisfy its half of the transition. Idle is kept
                        // because all conditions of a transition must hold together.
                        a.setFloat("Speed", 2);
                        a.setBool("Grounded", false);
                      },
                      "Idle"},
        ConditionCase{"DeadFromAnyState", [](Animator& a) { a.setBool("Dead", true); }, "Dead"},
        ConditionCase{"GestureTwoWaves", [](Animator& a) { a.setInteger("Gesture", 2); }, "Wave"},
        ConditionCase{"GestureOneDoesNot", [](Animator& a) { a.setInteger("Gesture", 1); }, "Idle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, WalkingAndStoppingFollowTheSpeed) {
  auto& a = robot.addComponent<Animator>();
  a.addParameter("Speed", Type::Float);
  a.addState({.name = "Idle"});
  a.addState({.name = "Walk"});
  a.addTransition({.from = "Idle", .to = "Walk", .conditions = {{"Speed", Mode::Greater, 0.1f}}});
  a.addTransition({.from = "Walk", .to = "Idle", .conditions = {{"Speed", Mode::Less, 0.1f}}});
  a.setFloat("Speed", 1);
  h.frames(2, kDt);
  EXPECT_EQ(a.currentState(), "Walk");
  EXPECT_FLOAT_EQ(a.getFloat("Speed"), 1.0f);
  // Zero lies below the 0.1 limit of the way back, and a single frame is enough to take it.
  a.setFloat("Speed", 0);
  h.frames(1, kDt);
  EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorTest, AnyStateDoesNotReenterItsOwnDestination) {
  auto& a = robot.addComponent<Animator>();
  a.addParameter("Dead", Type::Bool, 1);
  a.addState({.name = "Idle"});
  a.addState({.name = "Dead", .length = 1});
  a.addTransition({.from = "*", .to = "Dead", .conditions = {{"Dead", Mode::If}}});
  // The condition stays true throughout, so a "*" transition that could enter its own destination
  // would restart Dead each frame and hold its time near 0. Over a length of 1 s, 30 frames give
  // 0.5 and 31 give 0.517, so the tolerance of 0.02 allows for the frame that enters the state.
  h.frames(31, kDt);
  EXPECT_EQ(a.currentState(), "Dead");
  EXPECT_NEAR(a.normalizedTime(), 0.5f, 0.02f) << "its time was not reset every frame";
}

TEST_F(AnimatorTest, WalkSwingsTheLegsInOppositePhaseAndLeavingRestoresThem) {
  leftLeg->transform().setLocalEulerAngles({0, 0, 5});  // a rest pose that is not identity
  const Quaternion rest = leftLeg->transform().localRotation();
  auto& a = robot.addComponent<Animator>();
  a.addParameter("Walking", Type::Bool, 1);
  // Target paths start at the animator's own object. The position in the list sets the phase: the
  // second target swings against the first.
  a.addState({.name = "Walk", .motion = AnimatorMotion::Walk, .targets = {"Body/LeftLeg", "Body/RightLeg"},
              .amplitude = 30, .length = 1});
  a.addState({.name = "Idle"});
  a.addTransition({.from = "Walk", .to = "Idle", .conditions = {{"Walking", Mode::IfNot}}});

  h.frames(15, kDt);  // a quarter of the cycle: full swing
  const Quaternion left = leftLeg->transform().localRotation();
  // The swing is applied on top of the rest pose, so the left leg should stand at its 5 degree
  // rest turned by a further 30, not at a plain 30.
  EXPECT_LT(Quaternion::angle(left, rest * Quaternion::angleAxis(30, Vector3::right())), 0.5f);
  EXPECT_NEAR(angleAbout(rightLeg->transform(), Vector3::right()), -30.0f, 0.5f);
  // In all 45 frames have run, 0.75 of the 1 s cycle, where the swing peaks on the other side.
  h.frames(30, kDt);  // three quarters: swung the other way
  EXPECT_NEAR(angleAbout(rightLeg->transform(), Vector3::right()), 30.0f, 0.5f);
  EXPECT_EQ(robot.transform().localRotation(), Quaternion::identity()) << "the root is not a target";

  a.setBool("Walking", false);
  // The frame that leaves Walk also has to put the legs back, because Idle has no motion that
  // would do it.
  h.frames(1, kDt);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_LT(Quaternion::angle(leftLeg->transform().localRotation(), rest), 0.01f);
  EXPECT_LT(Quaternion::angle(rightLeg->transform().localRotation(), Quaternion::identity()), 0.01f);
}

TEST_F(AnimatorTest, FallTipsTheRobotForwardOnlyWithRootMotion) {
  for (bool rootMotion : {true, false}) {
    SCOPED_TRACE(rootMotion ? "root motion on" : "root motion off");
    // Each pass gets a robot of its own, so the pose and state of the first fall cannot leak into
    // the second.
    GameObject& r = h.object("Faller");
    GameObject& torso = h.object("Torso", &r);
    auto& a = r.addComponent<Animator>();
    a.applyRootMotion = rootMotion;
    // An empty path means the animator's own object, so this state moves both the root and its
    // child.
    a.addState({.name = "Fall", .motion = AnimatorMotion::Fall, .targets = {"", "Torso"}, .amplitude = 90, .length = 0.5f});
    h.frames(15, kDt);  // half way through the fall
    const float halfway = angleAbout(r.transform(), Vector3::right());
    // After 45 frames the 0.5 s fall has been over for 15. The angle holds at 90 degrees while the
    // normalized time runs on past 1, to 0.75 / 0.5 = 1.5.
    h.frames(30, kDt);
    if (rootMotion) {
      // The angle grows with the square of the time: 0.5 * 0.5 * 90 = 22.5 degrees, where an even
      // fall would give 45.
      EXPECT_NEAR(halfway, 22.5f, 1.0f) << "a fall speeds up: a quarter of the angle at half time";
      // A quarter turn about x carries the up vector (0, 1, 0) to (0, 0, 1), which fixes the
      // direction of the fall as well as its size.
      Vector3 up = r.transform().up();
      EXPECT_NEAR(up.z, 1.0f, 1e-3f) << "the top tipped towards +z";
      EXPECT_NEAR(a.normalizedTime(), 45.0f / 30.0f, 0.02f);
    } else {
      EXPECT_EQ(r.transform().localRotation(), Quaternion::identity());
    }
    // The torso's rotation is local, so the tilt of its parent does not add to it and both passes
    // expect the same 90 degrees.
    EXPECT_NEAR(angleAbout(torso.transform(), Vector3::right()), 90.0f, 0.1f) << "children move either way";
  }
}

TEST_F(AnimatorTest, TurnOnTheRootAddsToWhatOtherCodeDid) {
  auto& a = robot.addComponent<Animator>();
  // No targets are listed, and the turn then acts on the animator's own object.
  a.addState({.name = "Turn", .motion = AnimatorMotion::Turn, .amplitude = 90, .length = 1});
  // A transition that names its own state as destination does restart it, unlike one from "*".
  a.addTransition({.from = "Turn", .to = "Turn", .exitTime = 1});  // keeps turning
  robot.transform().setLocalEulerAngles({0, 10, 0});
  // In 90 frames, or 1.5 s, the robot turns 90 + 45 = 135 degrees on top of the 10 it started
  // with. The restart after 1 s must not throw away the first 90. One frame is worth 1.5 degrees,
  // which the tolerance of 2 covers.
  h.frames(90, kDt);
  EXPECT_NEAR(deltaAngle(robot.transform().eulerAngles().y, 10 + 135), 0.0f, 2.0f);
}

TEST_F(AnimatorTest, ClipStatePlaysOnChildrenAndSpeedScalesIt) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "bob";
  clip->length = 1;
  AnimationClip::Track track;
  track.path = "Body";
  track.position = {{0, {0, 0, 0}}, {1, {0, 2, 0}}};
  clip->tracks.push_back(track);
  auto& a = robot.addComponent<Animator>();
  a.speed = 0.5f;
  a.addState({.name = "Bob", .motion = AnimatorMotion::Clip, .clip = clip, .speed = 2});
  // The animator's speed and the state's multiply to 1, so 0.25 s of the clip has played and Body
  // stands a quarter of the way to 2. With just one of the factors it would be at 0.25 or at 1.
  h.frames(15, kDt);  // 0.25 s at 0.5 * 2
  EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 0.01f);
  EXPECT_NEAR(a.normalizedTime(), 0.25f, 0.01f);
}

TEST_F(AnimatorTest, RootTrackOfALoopingClipMovesTheObjectOnAcrossLoops) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "step";
  clip->length = 1;
  clip->loop = true;
  AnimationClip::Track track;
  // The empty path makes this a root track, which moves the animator's object itself.
  track.path = "";
  track.position = {{0, {0, 0, 0}}, {1, {0, 0, 1}}};  // a metre forward per cycle
  clip->tracks.push_back(track);
  robot.transform().setLocalEulerAngles({0, 90, 0});  // facing +x
  auto& a = robot.addComponent<Animator>();
  a.addState({.name = "Step", .clip = clip});
  // The clip runs two and a half times at one metre a cycle. Placing the object at the track's
  // value would leave it at 0.5, so the distance has to add up across loops, and along the robot's
  // own facing.
  h.frames(150, kDt);
  EXPECT_NEAR(robot.transform().position().x, 2.5f, 0.02f);
  EXPECT_NEAR(robot.transform().position().z, 0.0f, 0.02f);

  // Switched off while the clip is playing, this must stop the travel without undoing it. The next
  // 30 frames would otherwise add half a metre.
  a.applyRootMotion = false;
  h.frames(30, kDt);
  EXPECT_NEAR(robot.transform().position().x, 2.5f, 0.02f);
}

TEST_F(AnimatorTest, FieldsSetAsASceneFileWouldWorkAndSurviveACopy) {
  auto& a = robot.addComponent<Animator>();
  // The lists are assigned directly, without addParameter or addState, so the machine has to be
  // built from the fields alone.
  a.parameters = {{.name = "Hit", .type = Type::Trigger}};
  // Amplitudes and lengths left out: 90 degrees over 1 s.
  a.states = {{.name = "Stand", .targets = {""}}, {.name = "Down", .motion = AnimatorMotion::Fall, .targets = {"Body"}}};
  a.transitions = {{.from = "Stand", .to = "Down", .conditions = {{"Hit", Mode::Trigger}}}};
  // The copy is made before any frame has run, so it must carry the definitions and build a
  // machine of its own.
  GameObject& copy = h.world().instantiate(robot);
  auto* b = copy.getComponent<Animator>();
  ASSERT_NE(b, nullptr);
  b->setTrigger("Hit");
  // The default fall takes 60 frames, so 70 leave room for entering the state and holding the end
  // pose.
  h.frames(70, kDt);
  EXPECT_EQ(b->currentState(), "Down");
  EXPECT_NEAR(angleAbout(copy.transform().find("Body")->transform(), Vector3::right()), 90.0f, 0.1f);
  // The trigger was set on the copy, so the original staying in Stand shows that parameter values
  // are not shared.
  EXPECT_EQ(a.currentState(), "Stand");
  EXPECT_FALSE(h.log().hasErrors());
}

TEST_F(AnimatorTest, PlayEntersAStateAtOnce) {
  auto& a = robot.addComponent<Animator>();
  a.addState({.name = "Idle"});
  a.addState({.name = "Fall", .motion = AnimatorMotion::Fall, .targets = {"Body"}});
  h.frames(10, kDt);
  // No transition leads to Fall and no frame runs before the checks, so play itself must change
  // the state and set its time to 0.
  EXPECT_TRUE(a.play("Fall"));
  EXPECT_EQ(a.currentState(), "Fall");
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);
  // An unknown name returns false and logs an error, and the current state stays as it was.
  EXPECT_FALSE(a.play("Fly"));
  EXPECT_TRUE(h.log().containsSubstring("has no state \"Fly\""));
  EXPECT_EQ(a.currentState(), "Fall");
}

TEST_F(AnimatorTest, DefaultStateIsEnteredFirst) {
  auto& a = robot.addComponent<Animator>();
  // The name is given before any state exists, so it has to be looked up later, when the machine
  // first runs. Without it the first state added, Idle, would be entered.
  a.defaultState = "Sleep";
  a.addState({.name = "Idle"});
  a.addState({.name = "Sleep"});
  h.frames(1, kDt);
  EXPECT_EQ(a.currentState(), "Sleep");
}

// One row of the faulty data table: build adds the broken transition to a ready animator, and
// message must turn up in the log after a few frames.
struct BadDataCase {
  const char* name;
  std::function<void(Animator&)> build;
  const char* message;  // part of the error line
};

class AnimatorBadDataTest : public AnimatorTest, public ::testing::WithParamInterface<BadDataCase> {};

// Each case breaks the one transition Idle -> Other; the animator must report it and stay in Idle.
TEST_P(AnimatorBadDataTest, IsReportedAndLeftOut) {
  auto& a = robot.addComponent<Animator>();
  // Flag is true and Level is 5, so a transition let through by mistake could fire and would be
  // seen as a change to Other.
  a.addParameter("Flag", Type::Bool, 1);
  a.addParameter("Level", Type::Float, 5);
  a.addState({.name = "Idle"});
  a.addState({.name = "Other"});
  GetParam().build(a);
  h.frames(3, kDt);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_TRUE(h.log().containsSubstring(GetParam().message)) << "log lacks: " << GetParam().message;
}

INSTANTIATE_TEST_SUITE_P(
    Data, AnimatorBadDataTest,
    ::testing::Values(
        BadDataCase{"UnknownDestination",
                    [](Animator& a) { a.addTransition({.from = "Idle", .to = "Elsewhere", .conditions = {{"Flag", Mode::If}}}); },
                    "(\"Idle\" to \"Elsewhere\") names a state it does not have"},
        BadDataCase{"UnknownParameter",
                    [](Animator& a) { a.addTransition({.from = "Idle", .to = "Other", .conditions = {{"Flg", Mode::If}}}); },
                    "tests parameter \"Flg\", which is not declared"},
        BadDataCase{"BoolModeOnAFloat",
                    [](Animator& a) {
                      a.addTransition({.from = "Idle", .to = "Other", .conditions = {{"Level", Mode::If}}});
                    },
                    "uses mode \"true\" on float parameter \"Level\""},
        BadDataCase{"ModeOutsideTheEnum",
                    [](Animator& a) {
                      // The cast makes a value that no enumerator has. With no name to print, the
                      // message has to show the number.
                      a.addTransition({.from = "Idle", .to = "Other", .conditions = {{"Flag", static_cast<Mode>(42)}}});
                    },
                    "has mode 42"},
        BadDataCase{"NoConditionNorExitTime",
                    [](Animator& a) { a.addTransition({.from = "Idle", .to = "Other"}); },
                    "has neither conditions nor an exit time"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ParameterMisuseIsReported) {
  auto& a = robot.addComponent<Animator>();
  a.addParameter("Speed", Type::Float, 2);
  // The write is refused because of the type, so Speed keeps its 2. No frame runs in this test:
  // the check happens in the call itself.
  a.setBool("Speed", true);
  EXPECT_TRUE(h.log().containsSubstring("setBool on parameter \"Speed\", which is a float, not a bool"));
  EXPECT_FLOAT_EQ(a.getFloat("Speed"), 2.0f);
  // Reading an unknown parameter yields 0 along with the error.
  EXPECT_EQ(a.getInteger("Missing"), 0);
  EXPECT_TRUE(h.log().containsSubstring("getInteger on parameter \"Missing\", which it does not have"));
}

// Identifiers reach the same parameters as their names, also after the machine is rebuilt with
// a parameter added in front of them, and are checked as names are.
TEST_F(AnimatorTest, ParametersByIdentifierActLikeByName) {
  auto& a = robot.addComponent<Animator>();
  a.addParameter("Walking", Type::Bool);
  a.addParameter("Speed", Type::Float);
  a.addParameter("Jump", Type::Trigger);
  // The hash is static and depends on the name alone, so an identifier can be made without asking
  // an animator.
  const int walking = Animator::stringToHash("Walking");
  const int speed = Animator::stringToHash("Speed");
  const int jump = Animator::stringToHash("Jump");
  a.setBool(walking, true);
  a.setFloat(speed, 2.5f);
  a.setTrigger(jump);
  EXPECT_TRUE(a.getBool("Walking"));
  EXPECT_TRUE(a.getBool(walking));
  EXPECT_FLOAT_EQ(a.getFloat("Speed"), 2.5f);
  EXPECT_TRUE(a.hasParameter(jump));

  // Inserting at the front moves Walking from index 0 to 1. An identifier tied to the old index
  // would now switch Grounded off.
  a.parameters.insert(a.parameters.begin(), AnimatorParameterDef{"Grounded", Type::Bool, 1});
  // The list was edited in place, so the animator has to be told before the identifiers are used
  // again.
  a.fieldsChanged();
  a.setBool(walking, false);
  EXPECT_FALSE(a.getBool("Walking"));
  EXPECT_TRUE(a.getBool("Grounded")) << "the identifier of one parameter must not land on another";
  // Speed was set before the rebuild and must keep its 2.5 instead of going back to its starting
  // value.
  EXPECT_FLOAT_EQ(a.getFloat("Speed"), 2.5f);

  EXPECT_FALSE(a.hasParameter(Animator::stringToHash("Missing")));
  a.setFloat(walking, 1.0f);
  EXPECT_TRUE(h.log().containsSubstring("setFloat on parameter \"Walking\", which is a bool, not a float"));
  // A hash cannot be turned back into a name, so the message for an unmatched identifier gives the
  // number.
  a.setBool(Animator::stringToHash("Missing"), true);
  EXPECT_TRUE(h.log().containsSubstring("setBool on parameter " + std::to_string(Animator::stringToHash("Missing")) +
                                        ", which matches none of its parameters"));
}

TEST_F(AnimatorTest, MissingTargetIsReportedOnceAndTheOthersStillMove) {
  auto& a = robot.addComponent<Animator>();
  a.addParameter("Go", Type::Bool);
  a.addState({.name = "Walk", .motion = AnimatorMotion::Walk, .targets = {"Body/Tail", "Body/RightLeg"}});
  a.addState({.name = "Idle"});
  a.addTransition({.from = "Walk", .to = "Idle", .conditions = {{"Go", Mode::IfNot}}});
  a.addTransition({.from = "Idle", .to = "Walk", .conditions = {{"Go", Mode::If}}});
  // Go has to be true before the first frame, or the IfNot transition would leave Walk.
  a.setBool("Go", true);
  h.frames(15, kDt);
  // The right leg keeps its place as second target and so its opposite phase, even though the
  // first target is missing. Amplitude and length are left out, and the default walk swings 30
  // degrees over 1 s.
  EXPECT_NEAR(angleAbout(rightLeg->transform(), Vector3::right()), -30.0f, 0.5f);
  // Each round leaves Walk and enters it again, so a report made on every entry would be counted
  // four times.
  for (int i = 0; i < 3; ++i) {
    a.setBool("Go", false);
    h.frames(1, kDt);
    a.setBool("Go", true);
    h.frames(1, kDt);
  }
  EXPECT_EQ(h.log().count("Animator on \"Robot\": state \"Walk\" moves \"Body/Tail\", which is not below the "
                          "animator's object; that part stays still."),
            1);
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStill) {
  auto& a = robot.addComponent<Animator>();
  a.addState({.name = "Fall", .motion = AnimatorMotion::Fall, .targets = {"Body"}});
  // Ten frames into the default fall of 1 s, Body is caught part way, so both going on and
  // springing back to rest would show.
  h.frames(10, kDt);
  a.setEnabled(false);
  const Quaternion held = body->transform().localRotation();
  h.frames(30, kDt);
  EXPECT_EQ(body->transform().localRotation(), held);
  // Disabling also takes the animator out of the system's count.
  EXPECT_EQ(h.world().findSystem<AnimationSystem>()->animatorCount(), 0u);
}

}  // namespace
}  // namespace quench
