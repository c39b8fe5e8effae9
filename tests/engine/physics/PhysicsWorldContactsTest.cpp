#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace quench
