/*
 * Bakes a small navigation mesh and steps frames to check how agents plan, walk, turn, stop and
 * get back onto the mesh. The fixture sets up the physics and navigation systems, a floor and a
 * wall, but leaves the bake to each test, because some add boxes or agents first. Setting a
 * destination asks for a path; planning and walking happen as frames are stepped, so a test that
 * reads pathPending() straight after the call sees whether a new plan was started.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

using quench::testing::kDt;

// Leaves height out, as an agent's y may differ a little from that of the goal on the floor.
float flatDistance(Vector3 a, Vector3 b) { return Vector3::distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

// A 20 m square floor (top at y = 0) with a 10 m wall across its middle, along x at z = 0.
class NavMeshAgentTest : public ::testing::Test {
 protected:
  NavMeshAgentTest() {
    h.world().addSystem<PhysicsWorld>();
    nav = &h.world().addSystem<NavigationSystem>();
    box("Floor", {0, -0.5f, 0}, {20, 1, 20}, true);
    // Covers x from -5 to 5 and z from -0.25 to 0.25, the bounds that the wall-crossing checks
    // below repeat; change them together.
    box("Wall", {0, 1, 0}, {10, 2, 0.5f}, false);
  }
  GameObject& box(const char* name, Vector3 position, Vector3 size, bool walkable) {
    GameObject& go = h.object(name);
    go.transform().setPosition(position);
    go.addComponent<BoxCollider>().size = size;
    go.addComponent<NavMeshSurface>().walkable = walkable;
    return go;
  }
  NavMeshAgent& agent(Vector3 at, const char* name = "Robot") {
    GameObject& go = h.object(name);
    // Positioned before the agent is added, because adding it looks for the mesh at that place;
    // moved afterwards, it would be a teleport instead.
    go.transform().setPosition(at);
    return go.addComponent<NavMeshAgent>();
  }
  // Steps frames until `done` holds or `seconds` pass; returns whether it held.
  template <class Fn>
  bool runUntil(Fn done, float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      h.frames(1, kDt);
      // Asked after a frame, so at least one is stepped even if the condition already holds.
      if (done()) return true;
    }
    return false;
  }

  testing::Harness h;
  // Refers to the system held by the world in h, so it is of use as long as h lives.
  NavigationSystem* nav = nullptr;
};

TEST_F(NavMeshAgentTest, GoesRoundTheWallAndStopsAtItsStoppingDistance) {
  ASSERT_TRUE(nav->bake(h.world()));
  // Start and goal face each other across the middle of the wall, so the straight line between
  // them is blocked.
  NavMeshAgent& a = agent({0, 0, -5});
  a.stoppingDistance = 1.0f;
  const Vector3 goal{0, 0, 5};
  ASSERT_TRUE(a.setDestination(goal));
  EXPECT_TRUE(a.isOnNavMesh());

  float widest = 0;
  bool crossedWall = false;
  bool arrived = runUntil(
      [&] {
        Vector3 p = a.transform().position();
        widest = std::max(widest, std::fabs(p.x));
        if (std::fabs(p.x) < 5.0f && std::fabs(p.z) < 0.25f) crossedWall = true;
        // The pending check comes first, so that a distance read before the path exists is not
        // taken for arrival.
        return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance;
      },
      15.0f);
  ASSERT_TRUE(arrived) << "still " << a.remainingDistance() << " m to go";
  EXPECT_FALSE(crossedWall);
  EXPECT_GT(widest, 5.0f) << "the path goes round an end of the wall";
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Complete);

  // Arrival is judged while it may still be braking; the extra second lets it come to rest before
  // place and speed are measured.
  h.seconds(1.0, kDt);  // it stays where it stopped
  const Vector3 p = a.transform().position();
  EXPECT_GT(p.z, 0.25f) << "on the far side of the wall";
  EXPECT_NEAR(flatDistance(p, goal), 1.0f, 0.15f);
  EXPECT_NEAR(p.y, 0.0f, 0.25f) << "standing on the floor";
  EXPECT_LT(a.velocity().length(), 0.05f);
}

TEST_F(NavMeshAgentTest, WithoutStoppingDistanceReachesTheGoal) {
  nav->bake(h.world());
  NavMeshAgent& a = agent({-8, 0, -8});
  const Vector3 goal{7, 0, -7};
  a.setDestination(goal);
  // The way is about 15 m and clear of the wall, so it needs to average nearly 2 m/s.
  h.seconds(8.0, kDt);
  EXPECT_LT(flatDistance(a.transform().position(), goal), 0.1f);
  EXPECT_LT(a.remainingDistance(), 0.1f);
}

TEST_F(NavMeshAgentTest, DisabledAgentDoesNotMoveAndWalksOnWhenEnabledAgain) {
  nav->bake(h.world());
  NavMeshAgent& a = agent({-8, 0, -8});
  a.setDestination({8, 0, -8});
  h.seconds(0.5, kDt);
  a.setEnabled(false);
  EXPECT_FALSE(a.isOnNavMesh());
  const Vector3 held = a.transform().position();
  EXPECT_GT(held.x, -8.0f) << "it had started";
  h.seconds(2.0, kDt);
  // Compared exactly: a disabled agent must not drift even slightly.
  EXPECT_EQ(a.transform().position(), held);
  // Disabling takes it out of the crowd, not just out of motion.
  EXPECT_EQ(nav->agentCount(), 0u);

  a.setEnabled(true);
  // No destination is set again; what was asked for before the pause has to be enough.
  h.seconds(6.0, kDt);
  EXPECT_LT(flatDistance(a.transform().position(), {8, 0, -8}), 0.1f) << "the destination was kept";
}

TEST_F(NavMeshAgentTest, AgentOnAnInactiveObjectLeavesTheCrowd) {
  nav->bake(h.world());
  NavMeshAgent& a = agent({-8, 0, -8});
  a.setDestination({8, 0, -8});
  h.frames(5, kDt);
  // Switches off the object, not the component, and must have the same effect as disabling the
  // agent.
  a.gameObject().setActive(false);
  const Vector3 held = a.transform().position();
  h.seconds(1.0, kDt);
  EXPECT_EQ(a.transform().position(), held);
  EXPECT_EQ(nav->agentCount(), 0u);
}

TEST_F(NavMeshAgentTest, ANearbyDestinationKeepsThePathAndAFarOneIsPlannedAgain) {
  nav->bake(h.world());
  NavMeshAgent& a = agent({-8, 0, -8});
  const Vector3 goal{8, 0, 8};
  a.setDestination(goal);
  EXPECT_TRUE(a.pathPending());
  ASSERT_TRUE(runUntil([&] { return !a.pathPending(); }, 1.0f));
  for (int i = 0; i < 10; ++i) {
    // The target creeps by 5 mm a call, up to 4.5 cm from the goal; planning anew for such steps
    // would leave an agent that is steered every frame forever waiting for a path.
    a.setDestination(goal + Vector3{0.005f * static_cast<float>(i), 0, 0});
    EXPECT_FALSE(a.pathPending()) << "call " << i;
    h.frames(1, kDt);
  }
  // 22 m away, a target 1.5 m off is reached by stretching the path; 8 m off is a new plan.
  a.setDestination(goal + Vector3{-1.5f, 0, 0});
  EXPECT_FALSE(a.pathPending()) << "a target near the planned one is followed";
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Complete);
  // The destination reads back as asked even though no new plan was made. The extra parentheses
  // keep the macro from splitting its argument at the commas in the braces.
  EXPECT_EQ(a.destination(), (goal + Vector3{-1.5f, 0, 0}));
  a.setDestination(goal + Vector3{-8, 0, 0});
  EXPECT_TRUE(a.pathPending()) << "a target that moved far is planned again";
  EXPECT_EQ(a.destination(), (goal + Vector3{-8, 0, 0}));
}

TEST_F(NavMeshAgentTest, FollowsADestinationThatKeepsMovingToWhereItStops) {
  nav->bake(h.world());
  NavMeshAgent& a = agent({-8, 0, -8});
  Vector3 target{8, 0, 8};
  a.setDestination(target);
  ASSERT_TRUE(runUntil([&] { return !a.pathPending(); }, 1.0f));
  // Then it runs west at 3 m/s, asked for every frame as game code does: the path is stretched
  // after it, and planned again only now and then, as the target draws away from the planned end.
  int plans = 0;
  for (int i = 0; i < 120; ++i) {
    target.x -= 3 * kDt;
    a.setDestination(target);
    // Read after the call and before the frame, so a call that starts a plan is counted; one that
    // finds a plan still waiting is counted too.
    if (a.pathPending()) ++plans;
    h.frames(1, kDt);
  }
  EXPECT_LE(plans, 6) << "of 120 moves";
  EXPECT_TRUE(runUntil([&] { return flatDistance(a.transform().position(), target) < 0.1f; }, 10.0f))
      << "stopped " << flatDistance(a.transform().position(), target) << " m from the target";
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Complete);
}

TEST_F(NavMeshAgentTest, ADestinationMovedWhileItsPathIsPlannedIsWhereItGoes) {
  nav->bake(h.world());
  NavMeshAgent& a = agent({-8, 0, -8});
  a.setDestination({8, 0, 8});
  const Vector3 moved{7.5f, 0, 8};  // before the crowd has planned the first
  // No frame runs between the two calls. The points are 0.5 m apart and arrival allows 0.1 m, so
  // ending at the first one fails.
  a.setDestination(moved);
  EXPECT_TRUE(runUntil([&] { return flatDistance(a.transform().position(), moved) < 0.1f; }, 10.0f))
      << "stopped " << flatDistance(a.transform().position(), moved) << " m from the target";
}

TEST_F(NavMeshAgentTest, ADestinationThatJumpsAcrossAWallIsPlannedAgain) {
  nav->bake(h.world());
  NavMeshAgent& a = agent({-9, 0, -9});
  a.setDestination({0, 0, -1.2f});  // just south of the wall's middle
  ASSERT_TRUE(runUntil([&] { return !a.pathPending(); }, 1.0f));
  h.frames(10, kDt);
  // 2.4 m is near enough to be followed, but the wall is in the way: only a new plan gets there.
  const Vector3 beyond{0, 0, 1.2f};
  // Straight across it is 2.4 m, but the way round either end of the wall is over 10 m.
  a.setDestination(beyond);
  EXPECT_TRUE(a.pathPending());
  bool crossedWall = false;
  const bool there = runUntil(
      [&] {
        const Vector3 p = a.transform().position();
        if (std::fabs(p.x) < 5.0f && std::fabs(p.z) < 0.25f) crossedWall = true;
        return flatDistance(p, beyond) < 0.1f;
      },
      20.0f);
  EXPECT_TRUE(there) << "ended at " << a.transform().position().x << ", " << a.transform().position().z;
  EXPECT_FALSE(crossedWall);
}

TEST_F(NavMeshAgentTest, TurnsTowardsItsMotionAtItsAngularSpeed) {
  nav->bake(h.world());
  NavMeshAgent& a = agent({-8, 0, -8});
  a.angularSpeed = 90;
  a.transform().setRotation(Quaternion::lookRotation(Vector3::back()));  // facing away from the goal
  a.setDestination({8, 0, -8});                                          // along +x
  Quaternion last = a.transform().rotation();
  float maxTurn = 0;
  for (int i = 0; i < 180; ++i) {
    h.frames(1, kDt);
    Quaternion now = a.transform().rotation();
    // Keeps the largest turn seen in one frame, since an average would hide a single jump.
    maxTurn = std::max(maxTurn, Quaternion::angle(last, now));
    last = now;
  }
  // At 90° a second a frame may turn 90 * kDt degrees; the 0.01 allows for rounding.
  EXPECT_LE(maxTurn, 90 * kDt + 0.01f);
  // From facing -z to facing +x is a quarter turn, one second's worth at this speed, so the loop
  // must last longer than that.
  EXPECT_LT(Vector3::angle(a.transform().forward(), Vector3::right()), 5.0f);
}

TEST_F(NavMeshAgentTest, StoppedAgentBrakesAndWalksOnWhenReleased) {
  nav->bake(h.world());
  NavMeshAgent& a = agent({-8, 0, -8});
  const Vector3 goal{8, 0, -8};
  a.setDestination(goal);
  h.seconds(1.0, kDt);
  a.isStopped = true;
  h.seconds(1.0, kDt);
  EXPECT_LT(a.velocity().length(), 0.01f);
  const Vector3 held = a.transform().position();
  h.seconds(0.5, kDt);
  // A low speed alone could still hide a slow creep, so the place is compared as well.
  EXPECT_LT(Vector3::distance(a.transform().position(), held), 0.01f);
  EXPECT_TRUE(a.hasPath()) << "a stopped agent keeps its path";
  a.isStopped = false;
  h.seconds(6.0, kDt);
  EXPECT_LT(flatDistance(a.transform().position(), goal), 0.1f);
}

TEST_F(NavMeshAgentTest, MovingTheTransformTeleportsTheAgent) {
  nav->bake(h.world());
  NavMeshAgent& a = agent({-8, 0, -8});
  a.setDestination({-8, 0, 8});
  h.frames(10, kDt);
  // A position written from outside wins over the one the agent would have moved to. The old
  // destination now lies diagonally across the wall, so the walk from here needs another route.
  a.transform().setPosition({8, 0, -8});
  h.frames(1, kDt);
  // The slack leaves room for the step it may take from its new place in the same frame.
  EXPECT_LT(flatDistance(a.transform().position(), {8, 0, -8}), 0.2f);
  h.seconds(10.0, kDt);
  EXPECT_LT(flatDistance(a.transform().position(), {-8, 0, 8}), 0.1f) << "and walks on from there";
}

TEST_F(NavMeshAgentTest, UnreachableTargetGivesAPartialPathToTheNearestPoint) {
  // Starts at x = 37 while the floor ends at x = 10, a gap of 27 m.
  box("Island", {40, -0.5f, 0}, {6, 1, 6}, true);  // walkable, but across a gap
  nav->bake(h.world());
  NavMeshAgent& a = agent({5, 0, -5});
  a.setDestination({40, 0, 0});
  h.seconds(6.0, kDt);
  EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Partial);
  // The path ends short of the floor's edge at 10, because the mesh keeps the agent's radius away
  // from it.
  EXPECT_GT(a.transform().position().x, 9.0f) << "it went to the edge of its floor";
}

TEST_F(NavMeshAgentTest, AgentsAddedBeforeTheBakeArePlacedByIt) {
  NavMeshAgent& a = agent({-8, 0.3f, -8});
  // Returns false as there is no mesh yet, but the point is remembered: after the bake the agent
  // walks there without being asked again.
  EXPECT_FALSE(a.setDestination({8, 0, -8}));
  EXPECT_FALSE(a.isOnNavMesh());
  // Infinity keeps a check of the form "remaining <= stopping distance" from reporting arrival.
  EXPECT_EQ(a.remainingDistance(), std::numeric_limits<float>::infinity());
  nav->bake(h.world());
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_NEAR(a.transform().position().y, 0.0f, 0.25f) << "snapped onto the floor";
  h.seconds(6.0, kDt);
  EXPECT_LT(flatDistance(a.transform().position(), {8, 0, -8}), 0.1f);
}

TEST_F(NavMeshAgentTest, AgentsAfterOneDestinationFindItOnTheMeshAsItIsNow) {
  // Agents chasing one point share the search for the mesh under it; a mesh baked again there,
  // in part or whole, has other ground round that point.
  nav->bake(h.world());
  const Vector3 goal{7, 0, -7};
  NavMeshAgent& first = agent({-8, 0, -8}, "First");
  // This first search fills what later agents with the same goal may share, so the checks below
  // would notice an outdated result.
  first.setDestination(goal);
  h.frames(2, kDt);
  first.gameObject().setActive(false);  // out of the way of the next ones
  // The bounds are the least and greatest distance from the goal at which the agent may end. A
  // failing ASSERT in here leaves the lambda, not the test.
  auto anotherAgentEndsAt = [&](float z, float fromGoalMin, float fromGoalMax) {
    NavMeshAgent& late = agent({-8, 0, z}, "Late");
    ASSERT_TRUE(late.setDestination(goal));
    h.seconds(8.0, kDt);
    const float off = flatDistance(late.transform().position(), goal);
    EXPECT_GE(off, fromGoalMin);
    EXPECT_LE(off, fromGoalMax);
    EXPECT_EQ(late.pathStatus(), NavMeshPathStatus::Complete);
    // The distance is measured to the point on the mesh, so it can be near zero while the agent
    // stands half a metre or more from the goal itself.
    EXPECT_LT(late.remainingDistance(), 0.1f) << "arrived at the mesh point nearest the goal";
    late.gameObject().setActive(false);
  };
  // Stands on the floor and covers 0.5 m to each side of the goal, which gives the lower bound
  // used below.
  GameObject& crate = box("Crate", goal + Vector3{0, 0.5f, 0}, {1, 1, 1}, false);
  {
    SCOPED_TRACE("a crate dropped on the point, the tiles round it baked again");
    const int before = nav->tilesRebuilt();
    nav->requestBake();
    // The requested bake is carried out during a frame, so one has to pass before the count is
    // read.
    h.frames(1, kDt);
    EXPECT_GT(nav->tilesRebuilt(), before) << "only tiles baked again";
    anotherAgentEndsAt(-6, 0.5f, 2.0f);  // beside the crate, the nearest it can stand
  }
  {
    SCOPED_TRACE("the crate gone, the whole mesh baked again");
    // An inactive object's surface is left out of the bake, so the goal is open floor again.
    crate.setActive(false);
    ASSERT_TRUE(nav->bake(h.world()));
    anotherAgentEndsAt(-4, 0.0f, 0.1f);
  }
}

TEST_F(NavMeshAgentTest, AgentFarFromTheMeshSaysSoAndStaysPut) {
  nav->bake(h.world());
  // The floor ends at z = 10, so the nearest mesh is some 90 m away.
  NavMeshAgent& a = agent({0, 0, 100}, "Lost");
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_TRUE(h.log().containsSubstring("NavMeshAgent on \"Lost\" is not near the navigation mesh"));
  EXPECT_FALSE(a.setDestination({0, 0, 5}));
  h.frames(10, kDt);
  EXPECT_EQ(a.transform().position(), (Vector3{0, 0, 100}));
  // Warping puts it on the mesh without the component being added anew.
  EXPECT_TRUE(a.warp({3, 0, 3}));
  EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(NavMeshAgentTest, ACrowdLargerThanItsFirstCapacityGrows) {
  nav->bake(h.world());
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 100; ++i) {
    float x = -9 + static_cast<float>(i % 10) * 2.0f;
    // The integer division gives the row: agent 37 is in row 3, column 7, at x = 5, z = -6.6. The
    // last row is at z = -1.8, so each agent and its target 1 m further on stay on the near side
    // of the wall.
    float z = -9 + static_cast<float>(i / 10) * 0.8f;
    agents.push_back(&agent({x, 0, z}));
  }
  for (NavMeshAgent* a : agents) {
    EXPECT_TRUE(a->isOnNavMesh());
    a->setDestination(a->transform().position() + Vector3{0, 0, 1});
  }
  h.seconds(1.0, kDt);
  EXPECT_EQ(nav->agentCount(), 100u);
  for (NavMeshAgent* a : agents) EXPECT_TRUE(a->hasPath());
}

// Does without the fixture, which would add the system whose absence is tested.
TEST(NavMeshAgentWithoutSystemTest, SaysWhatIsMissing) {
  testing::Harness h;
  auto& a = h.object("Robot").addComponent<NavMeshAgent>();
  EXPECT_TRUE(h.log().containsSubstring("the world has no NavigationSystem"));
  EXPECT_FALSE(a.setDestination({1, 0, 0}));
  EXPECT_FALSE(a.isOnNavMesh());
}

}  // namespace
}  // namespace quench
