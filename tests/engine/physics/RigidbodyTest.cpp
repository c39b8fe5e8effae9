/*
 * Checks how rigidbodies answer to forces, constraints, moved transforms, contacts and changes to
 * their colliders. A test builds a collider, usually hands it to body() to make it move, runs
 * fixed steps of 0.02 s and compares position or velocity with values from simple mechanics. Tests
 * of forces use a floating ball, free of gravity, so that the push is the only thing acting. Tests
 * of contact let bodies settle or collide and allow looser bounds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsScene.h"

namespace quench {
namespace {

using testing::PhysicsScene;

class RigidbodyTest : public PhysicsScene {
 protected:
  // A 2 kg ball of radius 0.5 floating without gravity or drag; its inertia is 2/5·m·r² = 0.2.
  Rigidbody& floatingBall(Vector3 at = {}) {
    SphereCollider& s = sphere("ball", at);
    Rigidbody& rb = body(s, 2, false);
    // Without this the spin would decay within the step and miss the values worked out from the
    // inertia alone.
    rb.angularDrag = 0;
    return rb;
  }
};

// One push of 10 (N, N·s, m/s², m/s) along x, or one twist of 1 about y, then one fixed step.
struct ModeCase {
  const char* name;
  ForceMode mode;
  float velocityX;        ///< (m/s) after the step
  float angularVelocityY;  ///< (rad/s) after the step
};

class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ModeCase> {};

// Pushes one ball and twists another 10 m above it, so neither effect disturbs the other. The
// tolerance is absolute up to 1 and relative beyond that.
TEST_P(ForceModeTest, ForceAndTorqueChangeVelocityAsTheModeSays) {
  const ModeCase& k = GetParam();
  Rigidbody& pushed = floatingBall({0, 0, 0});
  pushed.addForce({10, 0, 0}, k.mode);
  Rigidbody& twisted = floatingBall({0, 10, 0});
  twisted.addTorque({0, 1, 0}, k.mode);
  steps(1);
  EXPECT_NEAR(pushed.velocity().x, k.velocityX, 1e-3f * std::max(1.0f, k.velocityX));
  EXPECT_NEAR(pushed.velocity().y, 0, 1e-5f);
  // The position moves by the new velocity, not the old one: a force gives 0.1 m/s and so 0.002 m
  // within the same step.
  EXPECT_NEAR(pushed.transform().position().x, k.velocityX * Time::kFixedDelta, 1e-4f);
  EXPECT_NEAR(twisted.angularVelocity().y, k.angularVelocityY, 2e-3f * std::max(1.0f, k.angularVelocityY));
  EXPECT_NEAR(twisted.angularVelocity().x, 0, 1e-5f);
  // The same again a step later: forces last one step, velocity is kept.
  steps(1);
  EXPECT_NEAR(pushed.velocity().x, k.velocityX, 1e-3f * std::max(1.0f, k.velocityX));
}

// Force is divided by mass and spread over the step, 10 / 2 · 0.02 = 0.1; acceleration ignores
// mass, 10 · 0.02 = 0.2; impulse ignores the step, 10 / 2 = 5; velocityChange ignores both and
// gives 10. Torque follows the same pattern with the inertia 0.2 in place of the mass.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{"force", ForceMode::Force, 10.0f / 2 * 0.02f, 1.0f / 0.2f * 0.02f},
                                           ModeCase{"acceleration", ForceMode::Acceleration, 10.0f * 0.02f, 0.02f},
                                           ModeCase{"impulse", ForceMode::Impulse, 10.0f / 2, 1.0f / 0.2f},
                                           ModeCase{"velocityChange", ForceMode::VelocityChange, 10.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ball sits at the origin, so the point is also the lever arm. It lies outside the 0.5 m
// radius: the point need not be on the body. The push itself still gives the full 1 / 2 = 0.5 m/s.
TEST_F(RigidbodyTest, ForceAtAPointOffTheCentrePushesAndTurns) {
  Rigidbody& rb = floatingBall();
  rb.addForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);  // push +z on the +x side
  steps(1);
  EXPECT_NEAR(rb.velocity().z, 0.5f, 1e-4f);
  // r × F = (1,0,0) × (0,0,1) = (0,−1,0); over I = 0.2.
  EXPECT_NEAR(rb.angularVelocity().y, -5.0f, 1e-2f);
}

TEST_F(RigidbodyTest, GravityAndDragActEachStep) {
  SphereCollider& s = sphere("s", {0, 100, 0});
  Rigidbody& falling = body(s);
  steps(50);  // one second
  EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-2f);

  Rigidbody& dragged = floatingBall({10, 0, 0});
  dragged.drag = 1;
  dragged.setVelocity({10, 0, 0});
  steps(1);
  // Drag divides by 1 + drag · step, which gives 9.804. Multiplying by 1 - 0.02 instead would give
  // 9.8, outside the tolerance.
  EXPECT_NEAR(dragged.velocity().x, 10 / (1 + 1 * 0.02f), 1e-3f);
}

struct BlastCase {
  const char* name;
  Vector3 at;
  float upwards;
  float speed;  ///< (m/s) expected after the impulse
  Vector3 direction;
};

class ExplosionTest : public RigidbodyTest, public ::testing::WithParamInterface<BlastCase> {};

// The speed falls in a straight line to nothing at the radius: 10 m/s at 1 m, 5 at 2 m, 0 at 4 m.
// The upwards modifier changes only the direction, as if the blast came from 1 m lower: (1, 0, 0)
// - (0, -1, 0) gives the diagonal (1, 1, 0), while the strength still goes by the true distance of
// 1 m.
TEST_P(ExplosionTest, BlastFallsOffLinearlyWithDistanceAndLiftsByTheModifier) {
  const BlastCase& k = GetParam();
  Rigidbody& rb = floatingBall(k.at);
  rb.addExplosionForce(30, {0, 0, 0}, 3, k.upwards, ForceMode::Impulse);
  steps(1);
  const Vector3 v = rb.velocity();
  EXPECT_NEAR(v.length(), k.speed, 1e-3f);
  // A ball beyond the radius stays at rest and has no direction to compare.
  if (k.speed > 0) {
    const Vector3 d = v.normalized();
    EXPECT_NEAR(d.x, k.direction.x, 1e-3f);
    EXPECT_NEAR(d.y, k.direction.y, 1e-3f);
    EXPECT_NEAR(d.z, k.direction.z, 1e-3f);
  }
}

// 30 N·s on 2 kg is 15 m/s at the centre, less by distance/3.
INSTANTIATE_TEST_SUITE_P(Blasts, ExplosionTest,
                         ::testing::Values(BlastCase{"near", {1, 0, 0}, 0, 15 * (2.0f / 3), {1, 0, 0}},
                                           BlastCase{"middle", {0, 0, -2}, 0, 15 * (1.0f / 3), {0, 0, -1}},
                                           BlastCase{"beyond", {4, 0, 0}, 0, 0, {}},
                                           BlastCase{"lifted", {1, 0, 0}, 1, 15 * (2.0f / 3),
                                                     {0.70710678f, 0.70710678f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, FrozenAxesStayFrozenThroughForcesAndCollisions) {
  // A ramp steeper than its friction holds (tan 35° > 0.6), tilted about z: a free box slides
  // down it in −x and turns to lie on it; a constrained one may only fall in y.
  BoxCollider& ramp = box("ramp", {0, 0, 0}, {10, 1, 4});
  ramp.transform().setEulerAngles({0, 0, 35});
  BoxCollider& crate = box("crate", {0.3f, 2, 0.8f});
  Rigidbody& rb = body(crate);
  rb.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                   RigidbodyConstraints::FreezeRotation;
  // Lands on the same ramp 2 m away in z, so the two boxes stay apart. It shows that the ramp
  // really does push and turn a box; without it, the checks on the frozen one could pass for lack
  // of any load.
  BoxCollider& other = box("free", {0.3f, 2, -1.2f});
  Rigidbody& free = body(other);
  steps(1);
  rb.addForce({50, 0, 50}, ForceMode::Impulse);
  rb.addTorque({5, 5, 5}, ForceMode::Impulse);
  // Tries to set velocity straight along the frozen axes, and keeps the fall in y as it is.
  rb.setVelocity({3, rb.velocity().y, 3});
  free.addTorque({0, 0, 1}, ForceMode::Impulse);
  steps(100);
  // Compared almost bit for bit, so even a slow drift over a hundred steps fails.
  EXPECT_FLOAT_EQ(crate.transform().position().x, 0.3f);
  EXPECT_FLOAT_EQ(crate.transform().position().z, 0.8f);
  EXPECT_LT(crate.transform().position().y, 2.0f) << "y is free";
  EXPECT_NEAR(Quaternion::angle(crate.transform().rotation(), Quaternion::identity()), 0, 1e-3f);
  EXPECT_NEAR(rb.angularVelocity().length(), 0, 1e-6f);
  // The free one did what the frozen one was kept from.
  EXPECT_LT(other.transform().position().x, 0.0f);
  EXPECT_GT(Quaternion::angle(other.transform().rotation(), Quaternion::identity()), 5.0f);
}

// The kinematic body ignores gravity and impulses but goes where its transform is put, and its
// collider goes with it.
TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndFallsOnceReleased) {
  BoxCollider& b = box("lift", {0, 5, 0});
  Rigidbody& rb = body(b);
  rb.isKinematic = true;
  steps(20);
  EXPECT_FLOAT_EQ(b.transform().position().y, 5.0f) << "gravity does not move a kinematic body";
  rb.addForce({0, 100, 0}, ForceMode::Impulse);
  steps(1);
  EXPECT_FLOAT_EQ(b.transform().position().y, 5.0f) << "nor do forces";

  b.transform().setPosition({2, 6, 0});
  steps(1);
  EXPECT_TRUE(physics.raycast({2, 0, 0}, {0, 1, 0}, 10)) << "its collider went with the transform";
  EXPECT_NEAR(rb.position().x, 2.0f, 1e-5f);

  rb.isKinematic = false;
  steps(25);
  EXPECT_LT(b.transform().position().y, 5.0f);
  // Half a second of falling gives about -4.9 m/s from rest. The move from y = 5 to 6 in one step
  // amounts to 50 m/s upwards; were that carried over on release, this would fail.
  EXPECT_LT(rb.velocity().y, -4.0f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOne) {
  floor();
  BoxCollider& pusher = box("pusher", {-2, 0.5f, 0});
  body(pusher).isKinematic = true;
  BoxCollider& crate = box("crate", {0, 0.5f, 0});
  body(crate);
  // Moves 0.04 m a step, which is 2 m/s. The faces meet when the pusher's centre reaches x = -1,
  // halfway through, and it ends at -0.04, so the crate must have been driven well past 0.5.
  for (int i = 0; i < 50; ++i) {
    pusher.transform().setPosition({-2 + 0.04f * static_cast<float>(i), 0.5f, 0});
    steps(1);
  }
  EXPECT_GT(crate.transform().position().x, 0.5f);
}

TEST_F(RigidbodyTest, BodyAddedAtRunTimeTakesTheObjectsCollidersAndGivesThemBack) {
  BoxCollider& b = box("crate", {0, 3, 0});
  GameObject& go = b.gameObject();
  // Its top is at 4.25, above the crate's at 3.5, so the downward rays meet the handle first.
  SphereCollider& handle = sphere("handle", {0, 4, 0}, 0.25f, &go);
  steps(5);
  EXPECT_FLOAT_EQ(go.transform().position().y, 3.0f) << "static without a body";
  EXPECT_EQ(b.attachedRigidbody(), nullptr);

  // Colliders on the object and on its child are taken over at once: the checks below run before
  // the next step.
  Rigidbody& rb = go.addComponent<Rigidbody>();
  EXPECT_EQ(b.attachedRigidbody(), &rb);
  EXPECT_EQ(handle.attachedRigidbody(), &rb);
  auto hit = physics.raycast({0, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &handle);
  EXPECT_EQ(hit->rigidbody, &rb);
  EXPECT_EQ(hit->transform, &go.transform());
  steps(25);
  EXPECT_LT(go.transform().position().y, 2.0f);
  EXPECT_NEAR(handle.transform().position().y - go.transform().position().y, 1.0f, 1e-4f) << "moves as one";

  // The step after destroy comes before the checks, so the colliders are expected back as static
  // ones only by then. They stay where the fall left them and can still be hit by a ray.
  h.world().destroy(rb);
  steps(1);
  EXPECT_EQ(b.attachedRigidbody(), nullptr);
  const float y = go.transform().position().y;
  steps(10);
  EXPECT_FLOAT_EQ(go.transform().position().y, y) << "static again";
  EXPECT_TRUE(physics.raycast({0, 10, 0}, {0, -1, 0}, 20));
}

// The root lies between the balls but not halfway: they are at x = -1 and 3, so the centre of mass
// is at 1 while the root is at 0. Balls and root share one height, so the root also ends at 0.5 if
// the pair lands level.
TEST_F(RigidbodyTest, CompoundBodyRestsOnItsLowestChildAndTurnsAboutItsCentreOfMass) {
  floor();
  GameObject& root = h.object("dumbbell");
  root.transform().setPosition({0, 3, 0});
  Rigidbody& rb = root.addComponent<Rigidbody>();
  rb.mass = 3;
  // Two equal balls on either side along x: the centre of mass is halfway.
  SphereCollider& left = sphere("left", {-1, 3, 0}, 0.5f, &root);
  sphere("right", {3, 3, 0}, 0.5f, &root);
  steps(1);
  EXPECT_NEAR(rb.worldCenterOfMass().x, 1.0f, 1e-3f);
  steps(150);
  EXPECT_NEAR(left.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.02f);
}

// Doubled in size, the box has a half height of 1 and rests with its centre there instead of at
// 0.5.
TEST_F(RigidbodyTest, ScaleOfTheTransformScalesTheShape) {
  floor();
  BoxCollider& big = box("big", {0, 3, 0});
  big.transform().setLocalScale({2, 2, 2});
  body(big);
  steps(150);
  EXPECT_NEAR(big.transform().position().y, 1.0f, 0.02f);
}

// A jump of 20 m must not be read as motion, which over one step would be 1000 m/s. The ray checks
// that the collider has moved along with the transform.
TEST_F(RigidbodyTest, MovingADynamicBodysTransformTeleportsIt) {
  Rigidbody& rb = floatingBall();
  rb.setVelocity({1, 0, 0});
  steps(5);
  rb.transform().setPosition({0, 20, 0});
  steps(1);
  EXPECT_NEAR(rb.transform().position().y, 20.0f, 1e-5f);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f) << "velocity is kept";
  EXPECT_TRUE(physics.raycast({0, 30, 0}, {0, -1, 0}, 20));
}

TEST_F(RigidbodyTest, SleepingBodyWakesWhenWhatItRestsOnMovesOrGoesAway) {
  BoxCollider& shelf = box("shelf", {0, 0, 0}, {4, 0.5f, 4});
  BoxCollider& crate = box("crate", {0, 0.75f, 0});
  Rigidbody& rb = body(crate);
  BoxCollider& ledge = box("ledge", {10, 0, 0}, {4, 0.5f, 4});
  BoxCollider& pot = box("pot", {10, 0.75f, 0});
  Rigidbody& potBody = body(pot);
  // Four seconds, long enough to settle and fall asleep. Both boxes start exactly in contact, 0.25
  // + 0.5 = 0.75. The asserts matter, as a body still awake would fall anyway and prove nothing
  // about waking.
  steps(200);
  ASSERT_TRUE(rb.isSleeping());
  ASSERT_TRUE(potBody.isSleeping());

  shelf.setEnabled(false);
  ledge.transform().setPosition({10, -3, 0});
  // Fifteen steps of free fall cover about 0.47 m, from 0.75 to 0.28. Waking even one step late
  // would leave the box near 0.34, above the limit. The ledge goes far enough down not to catch
  // the pot in that time.
  steps(15);
  EXPECT_LT(crate.transform().position().y, 0.3f);
  EXPECT_LT(pot.transform().position().y, 0.3f);
}

TEST_F(RigidbodyTest, BouncinessComesFromBothMaterials) {
  floor().material = std::make_shared<PhysicMaterial>();
  auto bouncy = std::make_shared<PhysicMaterial>();
  bouncy->bounciness = 1;
  SphereCollider& ball = sphere("ball", {0, 3, 0});
  ball.material = bouncy;
  body(ball);
  SphereCollider& dull = sphere("dull", {3, 3, 0});
  body(dull);
  float highest = 0;
  bool landed = false;
  for (int i = 0; i < 100; ++i) {
    steps(1);
    const float y = ball.transform().position().y;
    if (y < 0.6f) landed = true;
    // Heights count only after the landing; otherwise the starting height of 3 would be the
    // highest.
    if (landed) highest = std::max(highest, y);
  }
  // Average bounciness 0.5: back up to about a quarter of the 2.5 m drop above the floor.
  EXPECT_GT(highest, 0.5f + 0.4f);
  EXPECT_LT(highest, 0.5f + 1.2f);
  EXPECT_NEAR(dull.transform().position().y, 0.5f, 0.02f) << "no bounce without bounciness";
}

}  // namespace
}  // namespace quench
