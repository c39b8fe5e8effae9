/*
 * Drives a Robot_Destroy on a headless world and checks its health label, its death, its ragdoll
 * pose copy and the damage it takes from fire, knives and explosions. Tests set fields or place
 * tagged trigger objects, advance the harness by frames, then read Robot_health or the label back.
 * Health starts at 100, and several expected numbers rest on that. Physics tests step 0.02 s a
 * frame, so that frames can be counted as fixed steps.
 */
#include "game/enemies/Robot_Destroy.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TextMesh.h"
#include "game/enemies/Explosion.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

class RobotTest : public ::testing::Test {
 protected:
  // Runs before a test body, so the physics system is in place before colliders are added.
  void SetUp() override { h.world().addSystem<PhysicsWorld>(); }
  Robot_Destroy& robot(Vector3 at = {}) {
    GameObject& root = h.object("Robot");
    root.setTag("Enemy");
    root.transform().setPosition(at);
    root.addComponent<BoxCollider>();
    return root.addComponent<Robot_Destroy>();
  }
  testing::Harness h;
};

TEST_F(RobotTest, HealthTextUsesTheShortestGeneralForm) {
  const std::pair<float, const char*> cases[] = {{100, "100"}, {87.5f, "87.5"}, {-12, "-12"}, {0.25f, "0.25"}};
  for (auto [v, text] : cases) EXPECT_EQ(Robot_Destroy::formatHealth(v), text);
}

TEST_F(RobotTest, HealthLabelShowsTheHealthEveryFrame) {
  Robot_Destroy& r = robot();
  TextMesh& label = h.object("HealthLabel", &r.gameObject()).addComponent<TextMesh>();
  // Two members differ only in case: robot_health points to the label, Robot_health is the number.
  r.robot_health = &label;
  struct Step {
    const char* what;
    void (*change)(Robot_Destroy& robot, TextMesh& label);
    const char* shown;
  };
  // The steps share one robot and build on each other: the third changes no health, so 87.5 can
  // only return if the text is written again without a change of value.
  const Step steps[] = {
      {"at the start", [](Robot_Destroy&, TextMesh&) {}, "100"},
      {"after a hit", [](Robot_Destroy& robot, TextMesh&) { robot.Robot_health = 87.5f; }, "87.5"},
      {"after the label was written over", [](Robot_Destroy&, TextMesh& l) { l.text = "?"; }, "87.5"},
      {"back at the first health", [](Robot_Destroy& robot, TextMesh&) { robot.Robot_health = 100; }, "100"},
  };
  for (const Step& step : steps) {
    step.change(r, label);
    h.frames(1);
    EXPECT_EQ(label.text, step.shown) << step.what;
  }
}

TEST_F(RobotTest, DiesOnceAtZeroWithTheLogLineAndTheEvent) {
  int deaths = 0;
  // The event is static and outlives this test, while the handler holds a reference to the local
  // counter, hence the removal by id at the end.
  auto id = Robot_Destroy::onSHootingRobotDeath.add([&] { ++deaths; });
  Robot_Destroy& r = robot();
  // Tells whether the object still exists; the plain reference r must not be used once the robot
  // has died.
  Ref<GameObject> obj = &r.gameObject();
  h.frames(2);
  EXPECT_EQ(deaths, 0);
  r.Robot_health -= 60;
  r.Robot_health -= 40;  // two sources in one frame sum up to exactly 0
  h.frames(1);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(obj);
  h.frames(3);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(h.log().count("Dead enemy robot "), 1);
  Robot_Destroy::onSHootingRobotDeath.remove(id);
}

TEST_F(RobotTest, RagdollBonesTakeThePoseByNameOneLevelAtATime) {
  GameObject& src = h.object("src");
  src.transform().setPosition({5, 0, 0});
  GameObject& arm = h.object("Arm", &src);
  arm.transform().setLocalPosition({0, 2, 0});
  arm.transform().setLocalEulerAngles({0, 0, 45});
  h.object("Hand", &arm).transform().setLocalPosition({1, 0, 0});
  GameObject& dst = h.object("dst");
  // With this scale, copying Arm's local position (0, 2, 0) would put it at (5, 4, 0) instead of
  // the source's (5, 2, 0), so the checks compare world positions.
  dst.transform().setLocalScale({2, 2, 2});
  GameObject& dArm = h.object("Arm", &dst);
  GameObject& dHand = h.object("Hand", &dArm);
  GameObject& dLeg = h.object("Leg", &dst);
  // Shares its name with a source bone, so a search by name through the whole tree would wrongly
  // move it.
  GameObject& legKid = h.object("Arm", &dLeg);  // under an unmatched bone: not visited
  dLeg.transform().setLocalPosition({0, -1, 0});
  legKid.transform().setLocalPosition({7, 7, 7});
  const Vector3 legBefore = dLeg.transform().position();
  const Vector3 kidBefore = legKid.transform().position();

  Robot_Destroy::CopyTransformsRecurse(src.transform(), dst.transform());
  auto near = [](Vector3 a, Vector3 b) { return (a - b).length() < 1e-3f; };
  EXPECT_TRUE(near(dst.transform().position(), {5, 0, 0}));
  EXPECT_TRUE(near(dArm.transform().position(), arm.transform().position()));
  // Looked up by full path because both skeletons have a Hand.
  EXPECT_TRUE(near(dHand.transform().position(), h.world().findByPath("/src/Arm/Hand")->transform().position()));
  EXPECT_NEAR(Quaternion::angle(dArm.transform().rotation(), arm.transform().rotation()), 0, 1e-2f);
  EXPECT_EQ(dst.transform().localScale(), (Vector3{2, 2, 2})) << "scale is never copied";
  EXPECT_TRUE(near(dLeg.transform().position(), legBefore + Vector3{5, 0, 0}))
      << "an unmatched bone keeps its local pose and so moves with its parent";
  EXPECT_TRUE(near(legKid.transform().localPosition(), {7, 7, 7}));
  (void)kidBefore;
}

TEST_F(RobotTest, FireBurnsPerPhysicsStepAndMeleeOncePerContact) {
  Robot_Destroy& r = robot();
  // Trigger contacts need a body on one side, as in common engines.
  r.gameObject().addComponent<Rigidbody>().isKinematic = true;
  r.firedamage = 2;
  r.knifedamage = 10;
  GameObject& fire = h.object("FireZone");
  fire.setTag("Fire");
  fire.addComponent<BoxCollider>().isTrigger = true;
  h.frames(10, 0.02f);  // ten fixed steps in contact
  const float afterFire = r.Robot_health;
  // Ten steps at 2 each leave 80; the tolerance admits one step more or fewer.
  EXPECT_NEAR(afterFire, 100 - 2 * 10, 2.01f) << "about one hit per physics step";
  EXPECT_LT(afterFire, 100);
  fire.setActive(false);
  h.frames(2, 0.02f);
  // Baseline taken after the fire is gone, so its damage can't mix with the knife's.
  const float settled = r.Robot_health;

  GameObject& knife = h.object("Knife");
  knife.setTag("Ignore Ragdoll");
  knife.addComponent<SphereCollider>().isTrigger = true;
  h.frames(10, 0.02f);
  EXPECT_FLOAT_EQ(r.Robot_health, settled - 10) << "once when the contact begins";
  knife.setActive(false);
  h.frames(2, 0.02f);
  knife.setActive(true);
  h.frames(2, 0.02f);
  EXPECT_FLOAT_EQ(r.Robot_health, settled - 20) << "again for a new contact";
}

TEST_F(RobotTest, ExplosionHitsEveryFrameOfItsShortLife) {
  Robot_Destroy& r = robot({1, 0, 0});
  r.explosion_damage = 1;
  r.Robot_health = 1000;
  h.frames(1, 0.02f);
  GameObject& boom = h.object("Boom");
  auto& e = boom.addComponent<Explosion>();
  e.Radius = 3;
  e.Force = 10;
  Ref<GameObject> alive = &boom;
  h.frames(20, 0.02f);  // 0.4 s
  EXPECT_FALSE(alive) << "gone 0.2 s after its first frame";
  const float lost = 1000 - r.Robot_health;
  // 0.2 s at 0.02 s a frame is ten hits of 1, with up to two more allowed for the frames at either
  // end.
  EXPECT_GE(lost, 10);
  EXPECT_LE(lost, 12);
}

}  // namespace
}  // namespace quench::game
