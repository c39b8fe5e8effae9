/*
 * Checks how a robot decides to walk and shoot from its distance to the player, how it follows a
 * baked navigation mesh, and how its turret turns. The decision tests need no systems: they place
 * a tagged player, run a frame and read the animator's flag and CanShoot. The walking tests extend
 * the same fixture with navigation, animation, a floor and a wall, and must bake after the boxes
 * exist and before frames run. The turret tests stand apart and build their own worlds.
 */
#include "game/enemies/Robot_Move.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/Robot_RotateTop.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

class RobotMoveTest : public ::testing::Test {
 protected:
  // The tag is what the robot looks the player up by, so a scene without this call has no target.
  GameObject& player(Vector3 at) {
    GameObject& p = h.object("Player");
    p.setTag("Player");
    p.transform().setPosition(at);
    return p;
  }
  // A robot with an animator that knows "CanWalk"; an agent only when asked.
  Robot_Move& robot(Vector3 at, float stop, float shoot, bool withAgent = false) {
    GameObject& r = h.object("Robot");
    r.transform().setPosition(at);
    r.addComponent<Animator>().addParameter("CanWalk", AnimatorParameterType::Bool);
    if (withAgent) r.addComponent<NavMeshAgent>();
    Robot_Move& m = r.addComponent<Robot_Move>();
    m.stop_distance = stop;
    m.shoot_distance = shoot;
    return m;
  }
  // Reads the flag back from the animator, so it shows what Robot_Move wrote there and not a value
  // kept in the component.
  bool canWalk(const Robot_Move& m) const { return m.gameObject().getComponent<Animator>()->getBool("CanWalk"); }

  testing::Harness h;
};

TEST_F(RobotMoveTest, WalksWhileFartherThanStopAndShootsWithinShootDistance) {
  struct Case {
    float distance, stop, shoot;
    // The trailing underscore keeps the expected result apart from the shoot distance above it.
    bool walk, shoot_;
  };
  // The two limits treat equality differently: walking needs distance > stop, shooting needs
  // distance <= shoot. At 4 with stop 5 and shoot 3 both are false, so the robot stands idle.
  const Case cases[] = {
      {10, 5, 8, true, false},  // far: walks, out of range
      {5, 5, 8, false, true},                  // exactly at the stop: stands
      {8, 5, 8, true, true},                   // exactly at shoot_distance: may shoot, still walks
      {8.01f, 5, 8, true, false},
      {4, 5, 3, false, false},                 // shoot_distance under the stop: standing, not shooting
      {3, 5, 3, false, true},
  };
  for (const Case& c : cases) {
    // A fresh world per row keeps the tag look-up from finding the player of an earlier row.
    testing::Harness local;
    GameObject& p = local.object("Player");
    p.setTag("Player");
    p.transform().setPosition({0, 0, c.distance});
    GameObject& r = local.object("Robot");
    r.addComponent<Animator>().addParameter("CanWalk", AnimatorParameterType::Bool);
    Robot_Move& m = r.addComponent<Robot_Move>();
    m.stop_distance = c.stop;
    m.shoot_distance = c.shoot;
    local.frames(1);
    EXPECT_EQ(r.getComponent<Animator>()->getBool("CanWalk"), c.walk) << "distance " << c.distance;
    EXPECT_EQ(m.CanShoot, c.shoot_) << "distance " << c.distance;
  }
}

// The offset (0, 4, 3) has length 5, beyond both limits of 4.5. A ground-only distance of 3 would
// reverse both results.
TEST_F(RobotMoveTest, MeasuresInThreeDimensions) {
  player({0, 4, 3});  // 5 m away, though only 3 on the ground
  Robot_Move& m = robot({}, 4.5f, 4.5f);
  h.frames(1);
  EXPECT_TRUE(canWalk(m));
  EXPECT_FALSE(m.CanShoot);
}

TEST_F(RobotMoveTest, KeepsMeasuringToWherePlayerWasSwitchedOff) {
  GameObject& p = player({0, 0, 20});
  Robot_Move& m = robot({}, 2, 10);
  // This frame lets the robot find the player while it is still active. From 20 it is out of
  // range, and the later move to 6 is inside the limit of 10.
  h.frames(1);
  EXPECT_FALSE(m.CanShoot);
  p.transform().setPosition({0, 0, 6});
  p.setActive(false);  // driving the vehicle: the tag look-up would no longer find it
  h.frames(1);
  EXPECT_TRUE(m.CanShoot);
}

TEST_F(RobotMoveTest, NoPlayerInTheSceneChangesNothing) {
  Robot_Move& m = robot({}, 2, 10);
  h.frames(3);
  EXPECT_FALSE(m.CanShoot);
  EXPECT_FALSE(canWalk(m));
}

// Adds a world that can be walked in. The base fixture has no SetUp of its own, so this one need
// not call up to it.
class RobotWalkTest : public RobotMoveTest {
 protected:
  void SetUp() override {
    nav = &h.world().addSystem<NavigationSystem>();
    h.world().addSystem<AnimationSystem>();
    // The floor is 1 high and centred at -0.5, so its top lies at y = 0, where robots and players
    // are placed.
    box({0, -0.5f, 0}, {40, 1, 40}, true);
    // A wall across the straight line between robot and player.
    box({0, 1, 0}, {12, 2, 1}, false);
  }
  // The collider gives the box its size and the surface says whether it may be walked on. Boxes
  // have to be in place before a test bakes.
  void box(Vector3 at, Vector3 size, bool walkable) {
    GameObject& g = h.object("Box");
    g.transform().setPosition(at);
    g.addComponent<BoxCollider>().size = size;
    g.addComponent<NavMeshSurface>().walkable = walkable;
  }
  NavigationSystem* nav = nullptr;
};

TEST_F(RobotWalkTest, WalksAroundTheWallAndStopsAtItsDistance) {
  GameObject& p = player({0, 0, 8});
  Robot_Move& m = robot({0, 0, -8}, 3, 6, true);
  ASSERT_TRUE(nav->bake(h.world()));
  float closestToWallCentre = 1e9f;
  for (int i = 0; i < 60 * 15; ++i) {
    h.frames(1);
    Vector3 at = m.transform().position();
    // Only positions within the wall's thickness count. The wall is 12 wide, so x must be beyond 6
    // on either side there. The final distance to the player is what shows that the robot crossed
    // at all.
    if (std::abs(at.z) < 0.5f) closestToWallCentre = std::min(closestToWallCentre, std::abs(at.x));
  }
  const float d = Vector3::distance(m.transform().position(), p.transform().position());
  EXPECT_NEAR(d, 3, 0.35f) << "the agent stops at stop_distance";
  EXPECT_GT(closestToWallCentre, 6) << "it went round the wall, not through it";
  EXPECT_TRUE(m.CanShoot);
  // The agent may come to rest slightly to either side of 3, so the expected flag follows from the
  // measured distance.
  EXPECT_EQ(canWalk(m), d > 3);
}

TEST_F(RobotWalkTest, ADisabledAgentIsNotSteeredButStillDecides) {
  player({0, 0, 8});
  Robot_Move& m = robot({-10, 0, 8}, 1, 20, true);
  ASSERT_TRUE(nav->bake(h.world()));
  // The distance is 10, over the stop of 1 and under the shoot distance of 20, so both decisions
  // are true although nothing moves the robot.
  m.gameObject().getComponent<NavMeshAgent>()->setEnabled(false);
  h.frames(30);
  EXPECT_NEAR(m.transform().position().x, -10, 1e-3f);
  EXPECT_TRUE(m.CanShoot);
  EXPECT_TRUE(canWalk(m));
}

TEST(RobotRotateTopTest, ClosesTheFractionOfTheTurnAndSnapsAtOne) {
  struct Case {
    float speed, delta, expectedFraction;
  };
  // 90 degrees to turn; the fraction closed is speed x delta, clamped to 1.
  const Case cases[] = {{1, 0.25f, 0.25f}, {2, 0.25f, 0.5f}, {4, 0.25f, 1}, {10, 0.25f, 1}, {0, 0.25f, 0}};
  for (const Case& c : cases) {
    testing::Harness h;
    GameObject& p = h.object("Player");
    p.setTag("Player");
    p.transform().setPosition({10, 1, 0});  // to the right, at the turret's height
    GameObject& robot = h.object("Robot");
    GameObject& turret = h.object("Turret", &robot);
    turret.transform().setLocalPosition({0, 1, 0});
    Robot_RotateTop& r = robot.addComponent<Robot_RotateTop>();
    r.top = &turret.transform();
    r.RotationSpeedTop = c.speed;
    h.frames(1, c.delta);
    // The turret starts unrotated, so its angle from identity is the turn made in this one frame.
    // Speed 2 for 0.25 s closes half of 90 degrees, which is 45.
    const float turned = Quaternion::angle(Quaternion::identity(), turret.transform().rotation());
    EXPECT_NEAR(turned, 90 * c.expectedFraction, 0.05f) << "speed " << c.speed;
  }
}

TEST(RobotRotateTopTest, TiltsTowardAPlayerAboveAndSlowsAsItNears) {
  testing::Harness h;
  GameObject& p = h.object("Player");
  p.setTag("Player");
  p.transform().setPosition({0, 11, 10});  // 45 degrees up, straight ahead
  GameObject& turret = h.object("Turret");
  turret.transform().setPosition({0, 1, 0});
  Robot_RotateTop& r = turret.addComponent<Robot_RotateTop>();
  r.top = &turret.transform();
  r.RotationSpeedTop = 3;
  // Starts huge so that the first step passes the comparison with the step before it.
  float last = 1e9f;
  for (int i = 0; i < 6; ++i) {
    const float before = Vector3::angle(turret.transform().forward(), Vector3{0, 10, 10});
    h.frames(1, 0.1f);
    const float after = Vector3::angle(turret.transform().forward(), Vector3{0, 10, 10});
    EXPECT_LT(after, before);
    EXPECT_LT(before - after, last + 1e-3f) << "each step closes less than the one before";
    last = before - after;
  }
  // Each step closes 3 x 0.1 = 0.3 of what is left, so six steps leave about 45 x 0.7^6 = 5.3
  // degrees. The forward y is then about 0.64, while the full 45 degrees would give 0.707.
  EXPECT_LT(turret.transform().forward().y, 0.71f) << "never overshoots";
  EXPECT_GT(turret.transform().forward().y, 0.6f);
}

}  // namespace
}  // namespace quench::game
