#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace quench {
namespace {

using testing::PhysicsScene;

// What one object heard; kept outside the object so it can be read after a destroy.
struct Tally {
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  std::vector<std::string> others;  ///< the other side's name at each enter and exit
  // From the last collision enter, as the receiving side saw it.
  std::string enterOther, enterBodyObject;
  bool enterHadBody = false;
  Vector3 enterNormal, enterPoint, enterRelativeVelocity;
  size_t exitContacts = 99;
};

class ContactLog : public Behaviour {
 public:
  std::shared_ptr<Tally> tally;  ///< shared: the world's teardown still reports exits
  void onTriggerEnter(Collider& o) override {
    ++tally->triggerEnter;
    tally->others.push_back("+" + o.gameObject().name());
  }
  void onTriggerStay(Collider&) override { ++tally->triggerStay; }
  void onTriggerExit(Collider& o) override {
    ++tally->triggerExit;
    tally->others.push_back("-" + o.gameObject().name());
  }
  void onCollisionEnter(const Collision& c) override {
    ++tally->collisionEnter;
    tally->others.push_back("+" + c.collider->gameObject().name());
    tally->enterOther = c.collider->gameObject().name();
    tally->enterBodyObject = c.gameObject->name();
    tally->enterHadBody = c.rigidbody != nullptr;
    ASSERT_FALSE(c.contacts.empty());
    tally->enterNormal = c.contacts[0].normal;
    tally->enterPoint = c.contacts[0].point;
    tally->enterRelativeVelocity = c.relativeVelocity;
    EXPECT_EQ(c.contacts[0].otherCollider, c.collider);
    const Collider* self = c.contacts[0].thisCollider;
    const bool mine = &self->gameObject() == &gameObject() ||
                      (self->attachedRigidbody() && &self->attachedRigidbody()->gameObject() == &gameObject());
    EXPECT_TRUE(mine) << "this side's collider is on this object or on a child of its body";
  }
  void onCollisionStay(const Collision&) override { ++tally->collisionStay; }
  void onCollisionExit(const Collision& c) override {
    ++tally->collisionExit;
    tally->others.push_back("-" + c.collider->gameObject().name());
    tally->exitContacts = c.contacts.size();
  }
};

class ContactTest : public PhysicsScene {
 protected:
  Tally& listen(GameObject& go) {
    auto t = std::make_shared<Tally>();
    go.addComponent<ContactLog>().tally = t;
    tallies.push_back(t);
    return *t;
  }
  // A ball flying along +z at 2 m/s without gravity, from z = -3.
  SphereCollider& flyer() {
    SphereCollider& s = sphere("flyer", {0, 0, -3});
    Rigidbody& rb = body(s, 1, false);
    rb.setVelocity({0, 0, 2});
    return s;
  }
  std::vector<std::shared_ptr<Tally>> tallies;
};

TEST_F(ContactTest, TriggerEntersOnceStaysWhileOverlappingAndExitsOnce) {
  BoxCollider& gate = box("gate", {0, 0, 0}, {2, 2, 2});
  gate.isTrigger = true;
  Tally& g = listen(gate.gameObject());
  SphereCollider& ball = flyer();
  Tally& f = listen(ball.gameObject());

  steps(200);  // z from -3 to 5; overlapping while |z| < 1.5, 75 steps at 2 m/s
  for (Tally* t : {&g, &f}) {
    EXPECT_EQ(t->triggerEnter, 1);
    EXPECT_EQ(t->triggerExit, 1);
    EXPECT_NEAR(t->triggerStay, 74, 2);
    EXPECT_EQ(t->collisionEnter + t->collisionStay + t->collisionExit, 0);
  }
  EXPECT_EQ(g.others, (std::vector<std::string>{"+flyer", "-flyer"}));
  EXPECT_EQ(f.others, (std::vector<std::string>{"+gate", "-gate"}));
  EXPECT_NEAR(ball.transform().position().z, 5.0f, 1e-3f);
}

// Which pairs report anything: at least one side needs a body; solid contacts need a dynamic one.
struct PairCase {
  const char* name;
  bool moverKinematic;
  bool moverTrigger;
  bool wallTrigger;
  int triggerEnters;
  int collisionEnters;
};

class PairTest : public ContactTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairTest, ReportsOnlyWhatTheKindsOfBothSidesAllow) {
  const PairCase& k = GetParam();
  BoxCollider& wall = box("wall", {0, 0, 0}, {4, 4, 0.5f});
  wall.isTrigger = k.wallTrigger;
  Tally& w = listen(wall.gameObject());
  SphereCollider& mover = sphere("mover", {0, 0, -2});
  mover.isTrigger = k.moverTrigger;
  Rigidbody& rb = body(mover, 1, false);
  rb.isKinematic = k.moverKinematic;
  for (int i = 0; i < 100; ++i) {
    if (k.moverKinematic) {
      mover.transform().setPosition({0, 0, -2 + 0.04f * static_cast<float>(i)});
    } else {
      rb.setVelocity({0, 0, 2});
    }
    steps(1);
  }
  EXPECT_EQ(w.triggerEnter, k.triggerEnters);
  EXPECT_EQ(w.collisionEnter, k.collisionEnters);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PairTest,
                         ::testing::Values(PairCase{"kinematicThroughStaticTrigger", true, false, true, 1, 0},
                                           PairCase{"kinematicTriggerThroughStaticSolid", true, true, false, 1, 0},
                                           PairCase{"kinematicIntoStaticSolid", true, false, false, 0, 0},
                                           PairCase{"dynamicIntoStaticSolid", false, false, false, 0, 1},
                                           PairCase{"dynamicThroughStaticTrigger", false, false, true, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, StaticTriggerOverStaticSolidReportsNothing) {
  BoxCollider& t = box("t", {0, 0, 0});
  t.isTrigger = true;
  Tally& a = listen(t.gameObject());
  Tally& b = listen(box("s", {0, 0.2f, 0}).gameObject());
  steps(20);
  EXPECT_EQ(a.triggerEnter + b.triggerEnter + a.collisionEnter + b.collisionEnter, 0);
}

// Ways a trigger contact ends early. The side that goes away hears nothing once its object is
// inactive or being destroyed; a side that only lost its collider or body still does.
enum class Ending { DisableCollider, DisableBody, Deactivate, DestroyObject, DestroyCollider };
struct EndCase {
  const char* name;
  bool onMover;  ///< else on the trigger
  Ending how;
  int goneSideExits;
};

class EndTest : public ContactTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, ContactThatEndsEarlyExitsOnceAndThenFallsSilent) {
  const EndCase& k = GetParam();
  BoxCollider& zone = box("zone", {0, 0, 0}, {3, 3, 3});
  zone.isTrigger = true;
  Tally& z = listen(zone.gameObject());
  SphereCollider& ball = sphere("ball", {0, 0, 0});
  Rigidbody& rb = body(ball, 1, false);
  Tally& b = listen(ball.gameObject());
  steps(5);
  ASSERT_EQ(z.triggerEnter, 1);
  ASSERT_EQ(b.triggerEnter, 1);
  ASSERT_GE(z.triggerStay, 3);

  Collider& gone = k.onMover ? static_cast<Collider&>(ball) : zone;
  Tally& goneTally = k.onMover ? b : z;
  Tally& kept = k.onMover ? z : b;
  switch (k.how) {
    case Ending::DisableCollider: gone.setEnabled(false); break;
    case Ending::DisableBody: rb.setEnabled(false); break;
    case Ending::Deactivate: gone.gameObject().setActive(false); break;
    case Ending::DestroyObject: h.world().destroy(gone.gameObject()); break;
    case Ending::DestroyCollider: h.world().destroy(gone); break;
  }
  const int keptStays = kept.triggerStay;
  steps(10);
  EXPECT_EQ(kept.triggerExit, 1);
  EXPECT_EQ(goneTally.triggerExit, k.goneSideExits);
  EXPECT_EQ(kept.triggerEnter, 1);
  EXPECT_LE(kept.triggerStay, keptStays + 1) << "at most the step before the change took effect";
  EXPECT_EQ(kept.others.back(), std::string("-") + (k.onMover ? "ball" : "zone"));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndTest,
    ::testing::Values(EndCase{"disableTriggerCollider", false, Ending::DisableCollider, 1},
                      EndCase{"disableMoverCollider", true, Ending::DisableCollider, 1},
                      EndCase{"disableMoverBody", true, Ending::DisableBody, 1},
                      EndCase{"deactivateMover", true, Ending::Deactivate, 0},
                      EndCase{"deactivateTrigger", false, Ending::Deactivate, 0},
                      EndCase{"destroyMover", true, Ending::DestroyObject, 0},
                      EndCase{"destroyTrigger", false, Ending::DestroyObject, 0},
                      EndCase{"destroyMoverCollider", true, Ending::DestroyCollider, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ReenabledColliderEntersAgain) {
  BoxCollider& zone = box("zone", {0, 0, 0}, {3, 3, 3});
  zone.isTrigger = true;
  Tally& z = listen(zone.gameObject());
  body(sphere("ball", {0, 0, 0}), 1, false);
  steps(3);
  zone.setEnabled(false);
  steps(3);
  zone.setEnabled(true);
  steps(3);
  EXPECT_EQ(z.triggerEnter, 2);
  EXPECT_EQ(z.triggerExit, 1);
}

// A pair that ended on its own, then met again, still ends when a side is disabled: what the
// world remembers of each collider's pairs follows every way a pair starts and ends.
TEST_F(ContactTest, APairThatEndedAndMetAgainStillExitsWhenASideGoes) {
  BoxCollider& zone = box("zone", {0, 0, 0}, {3, 3, 3});
  zone.isTrigger = true;
  Tally& z = listen(zone.gameObject());
  SphereCollider& ball = sphere("ball", {0, 0, 0});
  body(ball, 1, false);
  steps(3);
  ball.transform().setPosition({10, 0, 0});
  steps(3);
  ASSERT_EQ(z.triggerExit, 1);
  ball.transform().setPosition({0, 0, 0});
  steps(3);
  ASSERT_EQ(z.triggerEnter, 2);
  ball.setEnabled(false);
  steps(1);
  EXPECT_EQ(z.triggerExit, 2);
  zone.setEnabled(false);
  ball.setEnabled(true);
  steps(3);
  EXPECT_EQ(z.triggerEnter, 2) << "a disabled trigger meets nothing";
}

TEST_F(ContactTest, FallingBallCollidesWithTheFloorOnceAndBothSidesHearIt) {
  Tally& fl = listen(floor().gameObject());
  SphereCollider& ball = sphere("ball", {0, 1, 0});
  Rigidbody& rb = body(ball);
  Tally& bl = listen(ball.gameObject());
  steps(150);  // lands after about 0.3 s, then rests (and falls asleep)

  EXPECT_EQ(bl.collisionEnter, 1);
  EXPECT_EQ(fl.collisionEnter, 1);
  EXPECT_GT(bl.collisionStay, 100);
  EXPECT_EQ(bl.collisionExit, 0);
  EXPECT_EQ(bl.enterOther, "floor");
  EXPECT_FALSE(bl.enterHadBody);
  EXPECT_NEAR(bl.enterNormal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
  EXPECT_NEAR(bl.enterPoint.y, 0.0f, 0.02f) << "on the floor's surface";
  EXPECT_GT(bl.enterRelativeVelocity.y, 2.0f) << "the floor rises towards the falling ball";
  EXPECT_EQ(fl.enterOther, "ball");
  EXPECT_TRUE(fl.enterHadBody);
  EXPECT_NEAR(fl.enterNormal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(fl.enterPoint.y, -0.035f, 0.03f) << "on the ball's surface, sunk by up to a step of fall";
  EXPECT_LT(fl.enterRelativeVelocity.y, -2.0f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_TRUE(bl.triggerEnter == 0 && fl.triggerEnter == 0);

  ball.transform().setPosition({0, 5, 0});  // lifted by hand
  rb.setVelocity({});
  steps(1);
  EXPECT_EQ(bl.collisionExit, 1);
  EXPECT_EQ(fl.collisionExit, 1);
  EXPECT_EQ(bl.exitContacts, 0u);
}

TEST_F(ContactTest, ChildColliderContactsReachTheChildAndTheBodyObject) {
  Tally& fl = listen(floor().gameObject());
  GameObject& robot = h.object("robot");
  robot.transform().setPosition({0, 2, 0});
  robot.addComponent<Rigidbody>();
  Tally& r = listen(robot);
  BoxCollider& foot = box("foot", {0, 1.5f, 0}, {1, 1, 1}, &robot);
  Tally& f = listen(foot.gameObject());
  steps(100);
  EXPECT_EQ(r.collisionEnter, 1);
  EXPECT_EQ(f.collisionEnter, 1);
  EXPECT_EQ(r.enterOther, "floor");
  EXPECT_EQ(fl.enterOther, "foot") << "the collider that touched";
  EXPECT_EQ(fl.enterBodyObject, "robot") << "the object of its body";
  EXPECT_NEAR(robot.transform().position().y, 1.0f, 0.02f) << "the foot, 0.5 m below the robot, rests on the floor";
}

TEST_F(ContactTest, TriggerOnABodysChildReachesTheChildTheBodyAndTheOtherSide) {
  Tally& post = listen(box("post", {0, 0, 0}).gameObject());
  GameObject& drone = h.object("drone");
  drone.transform().setPosition({0, 0, -3});
  drone.addComponent<Rigidbody>().isKinematic = true;
  Tally& d = listen(drone);
  SphereCollider& sensor = sphere("sensor", {0, 0, -3}, 0.5f, &drone);
  sensor.isTrigger = true;
  Tally& s = listen(sensor.gameObject());
  for (int i = 0; i < 150; ++i) {
    drone.transform().setPosition({0, 0, -3 + 0.04f * static_cast<float>(i)});
    steps(1);
  }
  for (Tally* t : {&post, &d, &s}) {
    EXPECT_EQ(t->triggerEnter, 1);
    EXPECT_EQ(t->triggerExit, 1);
  }
  EXPECT_EQ(post.others.front(), "+sensor");
  EXPECT_EQ(d.others.front(), "+post");
}

TEST_F(ContactTest, TwoDynamicBodiesBothHearTheirCollision) {
  floor();
  BoxCollider& crate = box("crate", {0, 0.5f, 0});
  body(crate, 5);
  Tally& c = listen(crate.gameObject());
  SphereCollider& ball = sphere("ball", {0, 3, 0});
  body(ball);
  Tally& b = listen(ball.gameObject());
  steps(60);
  EXPECT_EQ(b.collisionEnter, 1);
  EXPECT_EQ(b.enterOther, "crate");
  EXPECT_TRUE(b.enterHadBody);
  EXPECT_EQ(c.collisionEnter, 2) << "the floor, then the ball";
  EXPECT_EQ(c.others, (std::vector<std::string>{"+floor", "+ball"}));
}


// ---------------------------------------------------------------- trigger frames

// Per step and per other collider (by object name), what an object heard: '.' nothing, 'E' enter,
// 'S' stay, 'X' exit, '?' more than one of them in one step.
class TriggerTrace : public Behaviour {
 public:
  std::map<std::string, std::string>* trace = nullptr;
  const int* step = nullptr;
  int steps = 0;
  void onTriggerEnter(Collider& o) override { mark(o, 'E'); }
  void onTriggerStay(Collider& o) override { mark(o, 'S'); }
  void onTriggerExit(Collider& o) override { mark(o, 'X'); }

 private:
  void mark(Collider& o, char c) {
    std::string& line = (*trace)[o.gameObject().name()];
    if (line.empty()) line.assign(static_cast<size_t>(steps), '.');
    char& at = line[static_cast<size_t>(*step)];
    at = at == '.' ? c : '?';
  }
};

enum class TriggerShape { Box, Sphere, Capsule };
// How a side takes part: a collider without a body, on a kinematic body moved by hand each step,
// on a dynamic body that flies at the mover's speed, or a character capsule moved by move().
enum class TriggerRole { Static, Kinematic, Dynamic, Character };

struct TriggerCase {
  const char* name;
  TriggerShape triggerShape;
  TriggerRole triggerRole;
  TriggerShape otherShape;
  TriggerRole otherRole;
  bool otherIsTrigger;
  bool triggerMoves;  ///< else the other side moves
  Vector3 triggerSize, otherSize;  ///< box size, or (radius, height) for spheres and capsules
  float fromZ;  ///< where the mover starts; it goes 0.2 m along +z each step (10 m/s)
  int enterStep, exitStep;  ///< -1 for a pair that never meets
};

class TriggerFrames : public ContactTest {
 protected:
  static constexpr int kSteps = 30;
  static constexpr float kStride = 0.2f;  ///< (m) per step

  Collider& make(const char* name, TriggerShape shape, TriggerRole role, Vector3 size, Vector3 at, bool trigger) {
    GameObject& go = h.object(name);
    go.transform().setPosition(at);
    if (role == TriggerRole::Character) {
      auto& cc = go.addComponent<CharacterController>();
      cc.radius = size.x;
      cc.height = size.y;
      return cc;
    }
    Collider* c = nullptr;
    switch (shape) {
      case TriggerShape::Box: {
        auto& b = go.addComponent<BoxCollider>();
        b.size = size;
        c = &b;
        break;
      }
      case TriggerShape::Sphere: {
        auto& sp = go.addComponent<SphereCollider>();
        sp.radius = size.x;
        c = &sp;
        break;
      }
      case TriggerShape::Capsule: {
        auto& cap = go.addComponent<CapsuleCollider>();
        cap.radius = size.x;
        cap.height = size.y;
        c = &cap;
        break;
      }
    }
    c->isTrigger = trigger;
    if (role == TriggerRole::Kinematic || role == TriggerRole::Dynamic) {
      Rigidbody& rb = go.addComponent<Rigidbody>();
      rb.useGravity = false;
      rb.isKinematic = role == TriggerRole::Kinematic;
    }
    return *c;
  }
  void trace(GameObject& go) {
    auto& t = go.addComponent<TriggerTrace>();
    t.trace = &heard[go.name()];
    t.step = &step;
    t.steps = kSteps;
  }
  // What one side should have heard of the other: enter, a stay in every step between, exit.
  static std::string line(int enter, int exit) {
    std::string l(kSteps, '.');
    if (enter < 0) return l;
    l[static_cast<size_t>(enter)] = 'E';
    for (int i = enter + 1; i < exit; ++i) l[static_cast<size_t>(i)] = 'S';
    if (exit < kSteps) l[static_cast<size_t>(exit)] = 'X';
    return l;
  }
  std::map<std::string, std::map<std::string, std::string>> heard;  ///< by listener, then by other side
  int step = 0;
};

class TriggerFrameTest : public TriggerFrames, public ::testing::WithParamInterface<TriggerCase> {};

// Enter, stay and exit come in the steps where the shapes first overlap and first stand apart,
// for each kind of shape, whoever moves and however it is moved. Each path puts the mover 0.1 m
// inside or outside at the steps around a crossing, so the frames do not hang on tolerances.
TEST_P(TriggerFrameTest, EnterStayAndExitComeInTheStepsTheShapesMeetAndPart) {
  const TriggerCase& k = GetParam();
  const Vector3 from{0, 0, k.fromZ};
  Collider& trigger = make("trigger", k.triggerShape, k.triggerRole, k.triggerSize, k.triggerMoves ? from : Vector3{}, true);
  Collider& other = make("other", k.otherShape, k.otherRole, k.otherSize, k.triggerMoves ? Vector3{} : from, k.otherIsTrigger);
  Collider& mover = k.triggerMoves ? trigger : other;
  const TriggerRole moverRole = k.triggerMoves ? k.triggerRole : k.otherRole;
  if (moverRole == TriggerRole::Dynamic) mover.attachedRigidbody()->setVelocity({0, 0, kStride / Time::kFixedDelta});
  trace(trigger.gameObject());
  trace(other.gameObject());
  for (step = 0; step < kSteps; ++step) {
    // Moved by hand before the step, so the step sees it there; a flying body is there too.
    if (moverRole == TriggerRole::Kinematic) mover.transform().setPosition(from + Vector3{0, 0, kStride * static_cast<float>(step)});
    if (moverRole == TriggerRole::Character && step > 0) static_cast<CharacterController&>(mover).move({0, 0, kStride});
    steps(1);
  }
  using Heard = std::map<std::string, std::string>;
  const auto expect = [&](const char* of) { return k.enterStep < 0 ? Heard{} : Heard{{of, line(k.enterStep, k.exitStep)}}; };
  EXPECT_EQ(heard["trigger"], expect("other"));
  EXPECT_EQ(heard["other"], expect("trigger")) << "both sides hear the same";
}

// A trigger meets each solid child of a body on its own, as the child's shape says.
TEST_F(TriggerFrames, TriggerMeetsEachChildOfABodyInTurn) {
  GameObject& drone = h.object("drone");
  drone.addComponent<Rigidbody>().isKinematic = true;
  drone.addComponent<SphereCollider>().isTrigger = true;  // radius 0.5
  GameObject& pair = h.object("pair");
  pair.addComponent<Rigidbody>().isKinematic = true;
  BoxCollider& front = box("front", {0, 0, -1}, {0.6f, 0.6f, 0.6f}, &pair);
  BoxCollider& back = box("back", {0, 0, 1}, {0.6f, 0.6f, 0.6f}, &pair);
  trace(drone);
  trace(front.gameObject());
  trace(back.gameObject());
  for (step = 0; step < kSteps; ++step) {
    drone.transform().setPosition({0, 0, -2.9f + kStride * static_cast<float>(step)});
    steps(1);
  }
  // Front: |z + 1| < 0.8, in at -1.7 (step 6), out at -0.1 (step 14); back: in at 0.3 (step 16),
  // out at 1.9 (step 24).
  using Heard = std::map<std::string, std::string>;
  EXPECT_EQ(heard["drone"], (Heard{{"front", line(6, 14)}, {"back", line(16, 24)}}));
  EXPECT_EQ(heard["front"], (Heard{{"drone", line(6, 14)}}));
  EXPECT_EQ(heard["back"], (Heard{{"drone", line(16, 24)}}));
}

// A body's trigger standing on the floor, as a robot's does (its bottom exactly at the floor's
// top), touches it from the first step while it slides, and leaves it in the step it is lifted
// clear; it never hears its own body's solid shape inside it.
TEST_F(TriggerFrames, TriggerStandingOnTheFloorTouchesItUntilLifted) {
  for (TriggerShape shape : {TriggerShape::Box, TriggerShape::Sphere, TriggerShape::Capsule}) {
    SCOPED_TRACE(static_cast<int>(shape));
    heard.clear();
    BoxCollider& ground = floor();
    GameObject& robot = h.object("robot");
    robot.addComponent<Rigidbody>().isKinematic = true;
    Collider* t = nullptr;
    if (shape == TriggerShape::Box) {
      auto& b = robot.addComponent<BoxCollider>();
      b.size = {1.5f, 2.6f, 1.2f};
      b.center = {0, 1.3f, 0};
      t = &b;
    } else if (shape == TriggerShape::Sphere) {
      auto& sp = robot.addComponent<SphereCollider>();
      sp.center = {0, 0.5f, 0};
      t = &sp;
    } else {
      auto& cap = robot.addComponent<CapsuleCollider>();
      cap.center = {0, 1, 0};
      t = &cap;
    }
    t->isTrigger = true;
    box("hull", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, &robot);
    trace(robot);
    for (step = 0; step < kSteps; ++step) {
      const float x = 0.05f * static_cast<float>(std::min(step, 10));
      const float y = 0.2f * static_cast<float>(std::max(0, step - 9));
      robot.transform().setPosition({x, y, 0});
      steps(1);
    }
    EXPECT_EQ(heard["robot"], (std::map<std::string, std::string>{{"floor", line(0, 10)}}));
    h.world().destroy(robot);
    h.world().destroy(ground.gameObject());
    steps(1);
  }
}

// A pair whose sides stand still is not measured again; whatever moves or reshapes a side must
// still part them in the step it happens. Two balls side by side on a diagonal: each change
// leaves them 13 or 5 cm apart, their bounds still overlapping, so only a fresh measure tells.
TEST_F(TriggerFrames, StillPairPartsInTheStepEitherSideChanges) {
  struct Case {
    const char* name;
    bool sentryOnBody;  ///< else the trigger has no body
    void (*part)(GameObject& sentry, SphereCollider& trigger, GameObject& crate, SphereCollider& lid);
  };
  using S = SphereCollider;
  const Case cases[] = {
      {"the trigger's body moves", true, [](GameObject& s, S&, GameObject&, S&) { s.transform().setPosition({-0.2f, 0, -0.2f}); }},
      {"the trigger's object moves", false, [](GameObject& s, S&, GameObject&, S&) { s.transform().setPosition({-0.2f, 0, -0.2f}); }},
      {"the trigger shrinks", true, [](GameObject&, S& t, GameObject&, S&) { t.radius = 0.3f; }},
      {"the trigger's centre moves", false, [](GameObject&, S& t, GameObject&, S&) { t.center = {-0.2f, 0, -0.2f}; }},
      {"the other body moves", true, [](GameObject&, S&, GameObject& c, S&) { c.transform().setPosition({0.8f, 0, 0.8f}); }},
      {"the other body's child moves in it", false,
       [](GameObject&, S&, GameObject&, S& l) { l.transform().setLocalPosition({0.2f, 0, 0.2f}); }},
      {"the other body's child shrinks", true, [](GameObject&, S&, GameObject&, S& l) { l.radius = 0.3f; }},
      {"the other body's child's centre moves", true, [](GameObject&, S&, GameObject&, S& l) { l.center = {0.2f, 0, 0.2f}; }},
  };
  constexpr int kPartAt = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    GameObject& sentry = h.object("sentry");
    if (c.sentryOnBody) sentry.addComponent<Rigidbody>().isKinematic = true;
    auto& trigger = sentry.addComponent<SphereCollider>();  // radius 0.5
    trigger.isTrigger = true;
    GameObject& crate = h.object("crate");
    crate.transform().setPosition({0.6f, 0, 0.6f});  // 0.85 m from the sentry: overlapping
    crate.addComponent<Rigidbody>().isKinematic = true;
    SphereCollider& lid = sphere("lid", {0.6f, 0, 0.6f}, 0.5f, &crate);
    trace(sentry);
    trace(lid.gameObject());
    for (step = 0; step < kSteps; ++step) {
      if (step == kPartAt) c.part(sentry, trigger, crate, lid);
      steps(1);
    }
    using Heard = std::map<std::string, std::string>;
    EXPECT_EQ(heard["sentry"], (Heard{{"lid", line(0, kPartAt)}}));
    EXPECT_EQ(heard["lid"], (Heard{{"sentry", line(0, kPartAt)}}));
    h.world().destroy(sentry);
    h.world().destroy(crate);
    steps(1);
  }
}

constexpr Vector3 kTriggerCube{1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerFrameTest,
    ::testing::Values(
        // Overlapping while |z| < 1.5: in at z = -1.4 (step 8), out at z = 1.6 (step 23).
        TriggerCase{"staticBoxTriggerAndFlyingSphere", TriggerShape::Box, TriggerRole::Static, TriggerShape::Sphere, TriggerRole::Dynamic, false,
                    false, {2, 2, 2}, {0.5f, 0, 0}, -3.0f, 8, 23},
        // |z| < 1.4: in at -1.3 (step 8), out at 1.5 (step 22).
        TriggerCase{"staticSphereTriggerAndKinematicBox", TriggerShape::Sphere, TriggerRole::Static, TriggerShape::Box, TriggerRole::Kinematic,
                    false, false, {1, 0, 0}, {0.8f, 0.8f, 0.8f}, -2.9f, 8, 22},
        // |z| < 0.8: in at -0.7 (step 11), out at 0.9 (step 19), for every pair below.
        TriggerCase{"staticCapsuleTriggerAndFlyingBox", TriggerShape::Capsule, TriggerRole::Static, TriggerShape::Box, TriggerRole::Dynamic, false,
                    false, {0.5f, 2, 0}, {0.6f, 0.6f, 0.6f}, -2.9f, 11, 19},
        TriggerCase{"kinematicBoxTriggerThroughStaticWall", TriggerShape::Box, TriggerRole::Kinematic, TriggerShape::Box, TriggerRole::Static,
                    false, true, kTriggerCube, {4, 4, 0.6f}, -2.9f, 11, 19},
        TriggerCase{"kinematicSphereTriggerPastKinematicBox", TriggerShape::Sphere, TriggerRole::Kinematic, TriggerShape::Box,
                    TriggerRole::Kinematic, false, true, {0.5f, 0, 0}, {0.6f, 0.6f, 0.6f}, -2.9f, 11, 19},
        TriggerCase{"kinematicCapsuleTriggerPastRestingSphere", TriggerShape::Capsule, TriggerRole::Kinematic, TriggerShape::Sphere,
                    TriggerRole::Dynamic, false, true, {0.5f, 2, 0}, {0.3f, 0, 0}, -2.9f, 11, 19},
        TriggerCase{"flyingBoxTriggerPastStaticSphere", TriggerShape::Box, TriggerRole::Dynamic, TriggerShape::Sphere, TriggerRole::Static, false,
                    true, kTriggerCube, {0.3f, 0, 0}, -2.9f, 11, 19},
        // |z| < 1.5: in at -1.4 (step 8), out at 1.6 (step 23).
        TriggerCase{"staticBoxTriggerAndWalkingCharacter", TriggerShape::Box, TriggerRole::Static, TriggerShape::Capsule, TriggerRole::Character,
                    false, false, {2, 2, 2}, {0.5f, 2, 0}, -3.0f, 8, 23},
        // Two triggers, |z| < 1: in at -0.9 (step 10), out at 1.1 (step 20).
        TriggerCase{"kinematicCapsuleTriggerMeetsBoxTrigger", TriggerShape::Capsule, TriggerRole::Kinematic, TriggerShape::Box,
                    TriggerRole::Static, true, true, {0.5f, 2, 0}, kTriggerCube, -2.9f, 10, 20},
        // A trigger without a body meets nothing without one.
        TriggerCase{"staticTriggerAndStaticBox", TriggerShape::Box, TriggerRole::Static, TriggerShape::Box, TriggerRole::Static, false, false,
                    kTriggerCube, kTriggerCube, 0, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Triggers that pass right through each other part in the step they stand apart. (While contact
// points were cached for them, one whose normal had turned over as the shapes passed each other's
// middle kept the pair touching a step after they were 10 cm apart.)
INSTANTIATE_TEST_SUITE_P(
    PassingThrough, TriggerFrameTest,
    ::testing::Values(
        // |z| < 1: in at -0.9 (step 10), out at 1.1 (step 20).
        TriggerCase{"boxTriggers", TriggerShape::Box, TriggerRole::Kinematic, TriggerShape::Box, TriggerRole::Kinematic, true, true, kTriggerCube, kTriggerCube,
                    -2.9f, 10, 20},
        TriggerCase{"boxAndSphereTriggers", TriggerShape::Box, TriggerRole::Kinematic, TriggerShape::Sphere, TriggerRole::Kinematic, true, true,
                    kTriggerCube, {0.5f, 0, 0}, -2.9f, 10, 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quench
