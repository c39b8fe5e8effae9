/*
 * Bakes walkable meshes from small worlds of marked colliders and checks them by sampling points,
 * finding paths and counting polygons, tiles and bakes. A shared fixture sets up the world and its
 * systems; a test places objects, gets a mesh by calling bake() or by running frames, and then
 * queries it. Surfaces that change during play only file a request, which a later frame serves, so
 * those tests must step frames between a change and its check. Parameterized suites run one test
 * body over a table of poses, left-out colliders or surface switches.
 */
#include "engine/navigation/NavigationSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBakeSettings.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

class NavigationSystemTest : public ::testing::Test {
 protected:
  // nav is a plain pointer to the system that the world in h holds, so it is good only as long as
  // h is.
  NavigationSystemTest() {
    h.world().addSystem<PhysicsWorld>();
    nav = &h.world().addSystem<NavigationSystem>();
  }
  // The position is local to the parent and the size goes on the collider, not on the transform's
  // scale. A crate at local y = 0.5 under the floor object, itself at y = -0.5, is therefore
  // centred at world y = 0, and with a height of 1 its top is at 0.5.
  GameObject& box(const char* name, Vector3 position, Vector3 size, bool walkable, GameObject* parent = nullptr) {
    GameObject& go = h.object(name, parent);
    go.transform().setLocalPosition(position);
    go.addComponent<BoxCollider>().size = size;
    go.addComponent<NavMeshSurface>().walkable = walkable;
    return go;
  }
  // A 20 m floor with its top at y = 0.
  GameObject& floor() { return box("Floor", {0, -0.5f, 0}, {20, 1, 20}, true); }
  // However the mesh came to be (tiles rebuilt, a bake taken in later), it is the one a whole
  // bake of the world as it stands makes.
  void expectTheMeshOfAWholeBake() {
    // Read before the bake below, which replaces the mesh these counts describe. The comparison is
    // by counts alone, so it does not look at where the polygons lie.
    const int polygons = nav->polygonCount(), tiles = nav->tileCount();
    ASSERT_TRUE(nav->bake(h.world()));
    EXPECT_EQ(nav->polygonCount(), polygons);
    EXPECT_EQ(nav->tileCount(), tiles);
  }

  testing::Harness h;
  NavigationSystem* nav = nullptr;
};

TEST_F(NavigationSystemTest, WallsKeepTheAgentRadiusFromTheEdges) {
  // Each round destroys its floor and settings and steps a frame, because destroyed objects go at
  // the end of a frame. Without that the second radius would be baked with the first round's
  // objects still in the world.
  for (float radius : {0.5f, 1.5f}) {
    SCOPED_TRACE(radius);
    GameObject& f = floor();
    // bake() is called without settings here, so it takes them from this component in the world.
    auto& settings = h.object("Settings").addComponent<NavMeshBakeSettings>();
    settings.agentRadius = radius;
    ASSERT_TRUE(nav->bake(h.world()));
    EXPECT_FLOAT_EQ(nav->settings().agentRadius, radius);
    // The reach must span the eroded strip: with a radius of 1.5 the mesh ends near x = 8.5, which
    // is 1.4 m from the probe and well within 3 m.
    auto edge = nav->samplePosition({9.9f, 0, 0}, 3.0f);
    ASSERT_TRUE(edge.has_value());
    // Erosion works in whole cells of 0.3 m, so the edge lands within a cell of the radius.
    EXPECT_NEAR(edge->x, 10.0f - radius, 0.35f);
    EXPECT_NEAR(edge->y, 0.0f, 0.25f);
    h.world().destroy(f);
    h.world().destroy(settings.gameObject());
    h.frames(1);
  }
}

TEST_F(NavigationSystemTest, ObstaclesAreCarvedOutAndPathsGoRoundThem) {
  floor();
  // The wall spans x from -5 to 5 and y from 0 to 2, so a path from z = -5 to z = 5 at x = 0 has
  // to swing out beyond |x| = 5 to pass its end.
  box("Wall", {0, 1, 0}, {10, 2, 0.5f}, false);
  h.object("Pillar").transform().setPosition({6, 1, 6});
  h.world().find("Pillar")->addComponent<SphereCollider>().radius = 1;
  h.world().find("Pillar")->addComponent<NavMeshSurface>().walkable = false;
  GameObject& post = h.object("Post");
  post.transform().setPosition({-6, 1, 6});
  post.addComponent<CapsuleCollider>();
  post.addComponent<NavMeshSurface>().walkable = false;
  ASSERT_TRUE(nav->bake(h.world()));

  // The short reach matters: a longer one could find the open floor beside an obstacle and make
  // the probe succeed although the obstacle was carved out.
  for (Vector3 inside : {Vector3{0, 0, 0}, Vector3{6, 0, 6}, Vector3{-6, 0, 6}}) {
    SCOPED_TRACE(inside.x);
    auto p = nav->samplePosition(inside, 0.4f);
    // The message reads p only when the expectation fails, which is when p holds a point, so the
    // empty optional of a passing check is not dereferenced.
    EXPECT_FALSE(p.has_value()) << "found mesh at " << p->x << ", " << p->z;
  }
  EXPECT_FALSE(nav->samplePosition({0, 2, 0}, 0.3f).has_value()) << "the wall's top is not walkable";

  auto path = nav->calculatePath({0, 0, -5}, {0, 0, 5});
  ASSERT_GE(path.size(), 3u) << "a straight line would go through the wall";
  float widest = 0;
  for (Vector3 c : path) widest = std::max(widest, std::fabs(c.x));
  EXPECT_GT(widest, 5.0f);
  EXPECT_NEAR(path.back().z, 5.0f, 0.01f);
}

// One placement of a unit box below a parent. The off-mesh point is picked so that a bake that
// ignored part of the pose or scale would tend to cover it.
struct PoseCase {
  const char* name;
  Vector3 parentPosition;
  Vector3 parentEuler;
  Vector3 childScale;  // of a unit box
  Vector3 probe;       // a point that must be on the mesh
  Vector3 offMesh;     // a point that must not be
};

class NavigationPoseTest : public NavigationSystemTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(NavigationPoseTest, BoxesAreBakedWhereTheirWorldPoseAndScalePutThem) {
  const PoseCase& c = GetParam();
  GameObject& parent = h.object("Block");
  parent.transform().setPosition(c.parentPosition);
  parent.transform().setEulerAngles(c.parentEuler);
  parent.addComponent<NavMeshSurface>();  // marks its children too
  GameObject& slab = h.object("Slab", &parent);
  // The slab's size comes from its scale alone, since the collider keeps its default size, and the
  // marker sits on the parent, so the bake has to combine both objects.
  slab.transform().setLocalScale(c.childScale);
  slab.addComponent<BoxCollider>();
  ASSERT_TRUE(nav->bake(h.world()));
  EXPECT_TRUE(nav->samplePosition(c.probe, 0.3f).has_value());
  EXPECT_FALSE(nav->samplePosition(c.offMesh, 0.3f).has_value());
}

// Moved: the top is at 5 + 0.5 = 5.5, and the off-mesh point is where the slab would be without
// its parent's position. Turned: 90 degrees about y lays the 20 m side along z, so z = 8 is inside
// the half length of 10 while x = 8 is past the half width of 2. Mirrored: negative scales must
// still give an upward-facing top at y = 0.5, reaching 5 m each way, so z = 8 is off it.
INSTANTIATE_TEST_SUITE_P(
    Poses, NavigationPoseTest,
    ::testing::Values(PoseCase{"Moved", {100, 5, 0}, {}, {10, 1, 10}, {103, 5.5f, 3}, {3, 0.5f, 3}},
                      PoseCase{"Turned", {0, 0, 0}, {0, 90, 0}, {20, 1, 4}, {0, 0.5f, 8}, {8, 0.5f, 0}},
                      PoseCase{"Mirrored", {0, 0, 0}, {}, {-10, -1, 10}, {2, 0.5f, 2}, {2, 0.5f, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

// A single change to the floor that should take its collider out of the bake. The floor holds the
// world's one collider, so a change that works leaves no geometry at all.
struct LeftOutCase {
  const char* name;
  std::function<void(GameObject&)> change;
};

class NavigationLeftOutTest : public NavigationSystemTest, public ::testing::WithParamInterface<LeftOutCase> {};

TEST_P(NavigationLeftOutTest, ColliderIsNotBaked) {
  GameObject& f = floor();
  GetParam().change(f);
  // Collecting is checked apart from baking, which shows that the collider is dropped while
  // geometry is gathered and that the failed bake follows from the empty result.
  EXPECT_TRUE(NavigationSystem::collectGeometry(h.world()).empty());
  EXPECT_FALSE(nav->bake(h.world()));
  EXPECT_TRUE(h.log().containsSubstring("The navigation mesh was not baked: there are no marked static colliders"));
  EXPECT_FALSE(nav->hasNavMesh());
}

INSTANTIATE_TEST_SUITE_P(
    Colliders, NavigationLeftOutTest,
    ::testing::Values(
        LeftOutCase{"Unmarked", [](GameObject& g) { g.getComponent<NavMeshSurface>()->setEnabled(false); }},
        LeftOutCase{"Trigger", [](GameObject& g) { g.getComponent<BoxCollider>()->isTrigger = true; }},
        LeftOutCase{"DisabledCollider", [](GameObject& g) { g.getComponent<BoxCollider>()->setEnabled(false); }},
        LeftOutCase{"OnARigidbody",
                    [](GameObject& g) {
                      g.addComponent<Rigidbody>().isKinematic = true;
                    }},
        LeftOutCase{"BelowARigidbody",
                    [](GameObject& g) {
                      // The body is on an ancestor here and not on the floor itself, so the check
                      // for a body has to look up the hierarchy.
                      GameObject& carrier = g.world().createObject("Carrier");
                      carrier.addComponent<Rigidbody>().isKinematic = true;
                      g.transform().setParent(&carrier.transform());
                    }},
        LeftOutCase{"InactiveObject", [](GameObject& g) { g.setActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationSystemTest, NearestMarkerDecides) {
  GameObject& ground = floor();
  box("Crate", {0, 0.5f, 0}, {4, 1, 4}, true, &ground);  // walkable even under the floor's marker
  // Changed after the crate was added below it, so the crate's own marker has to win over its
  // parent's at the time of the bake.
  ground.getComponent<NavMeshSurface>()->walkable = false;
  ASSERT_TRUE(nav->bake(h.world()));
  EXPECT_FALSE(nav->samplePosition({5, 0, 5}, 0.3f).has_value()) << "the floor is now an obstacle";
  EXPECT_TRUE(nav->samplePosition({0, 0.5f, 0}, 0.3f).has_value()) << "the crate's top is ground";
}

TEST_F(NavigationSystemTest, SceneLoadBakesWhenTheSceneHasSurfaces) {
  // The test makes no bake call of its own: the mesh has to come from the scene load, which takes
  // effect in the frame stepped after load().
  h.world().scenes().setBuildList({{"Empty", [](World&) {}},
                                   {"Yard", [](World& w) {
                                      GameObject& g = w.createObject("Ground");
                                      g.transform().setPosition({0, -0.5f, 0});
                                      g.addComponent<BoxCollider>().size = {10, 1, 10};
                                      g.addComponent<NavMeshSurface>();
                                    }}});
  h.world().scenes().load("Yard");
  h.frames(1);
  EXPECT_TRUE(nav->hasNavMesh());
  EXPECT_GT(nav->polygonCount(), 0);
  EXPECT_TRUE(nav->samplePosition({1, 0, 1}, 0.3f).has_value());

  h.world().scenes().load("Empty");
  h.frames(1);
  EXPECT_FALSE(nav->hasNavMesh()) << "a scene without surfaces has no mesh";
  EXPECT_FALSE(h.log().hasErrors());
}

TEST_F(NavigationSystemTest, ASurfaceSwitchedOnLaterBringsItsGroundWithIt) {
  floor();
  // The district covers x from 50 to 70 and the floor ends at x = 10, so a sample at x = 60 can be
  // answered only by the district's own ground.
  GameObject& district = box("District", {60, -0.5f, 0}, {20, 1, 20}, true);
  district.setActive(false);
  nav->bake(h.world());
  EXPECT_FALSE(nav->samplePosition({60, 0, 0}, 0.3f).has_value());
  district.setActive(true);
  // Switching the object on only files the request; the mesh is unchanged until the frame below
  // serves it.
  EXPECT_TRUE(nav->isBakeRequested());
  h.frames(1);
  EXPECT_FALSE(nav->isBakeRequested());
  EXPECT_TRUE(nav->samplePosition({60, 0, 0}, 0.3f).has_value()) << "baked at the end of the frame's late step";
  district.setActive(false);
  h.frames(1);
  EXPECT_FALSE(nav->samplePosition({60, 0, 0}, 0.3f).has_value()) << "and taken out again";
  EXPECT_TRUE(nav->samplePosition({0, 0, 0}, 0.3f).has_value());
}

// Surfaces switched during play: what the mesh was made of decides how much is baked again.
enum class BakeExtent { None, Tiles, Whole };

// A change made to a running level and how much baking it should cost: none, some tiles, or a
// whole new mesh.
struct SurfaceSwitchCase {
  const char* name;
  std::function<void(GameObject& level)> change;
  BakeExtent rebake;
};

class NavigationSwitchTest : public NavigationSystemTest, public ::testing::WithParamInterface<SurfaceSwitchCase> {};

TEST_P(NavigationSwitchTest, BakesAgainOnlyWhatTheChangeReaches) {
  // A 60 m level in 4.8 m tiles, a prop in it, and an agent under way across it.
  GameObject& level = box("Level", {0, -0.5f, 0}, {60, 1, 60}, true);
  box("Prop", {-20, 0.5f, 20}, {1, 1, 1}, false);
  // The tile size counts cells: 16 cells of 0.3 m make the 4.8 m tiles.
  h.object("Settings").addComponent<NavMeshBakeSettings>().tileSize = 16;
  GameObject& walker = h.object("Walker");
  walker.transform().setPosition({-8, 0, -8});
  NavMeshAgent& agent = walker.addComponent<NavMeshAgent>();
  h.frames(1);
  ASSERT_TRUE(nav->bake(h.world()));
  ASSERT_TRUE(agent.setDestination({20, 0, 20}));
  h.frames(30);
  // Taken after the set-up's own bakes, so the comparisons below measure the change alone. A 60 m
  // side holds 12.5 tiles, giving roughly 13 by 13, or 169, and a tenth of that allows about 16
  // rebuilt tiles.
  const int bakes = nav->bakeCount(), tiles = nav->tileCount();
  const Vector3 before = walker.transform().position();
  ASSERT_GT(Vector3::distance(before, {-8, 0, -8}), 0.5f) << "under way";

  const SurfaceSwitchCase& c = GetParam();
  c.change(level);
  // The second frame is needed to serve a request that was filed at the end of the first.
  h.frames(2);  // what is destroyed goes at the end of the frame, and asks then
  EXPECT_FALSE(nav->isBakeRequested());
  // Rebuilding tiles does not raise the bake count, so the count tells a whole bake from a partial
  // one, and tilesRebuilt() tells a partial one from none.
  EXPECT_EQ(nav->bakeCount(), bakes + (c.rebake == BakeExtent::Whole ? 1 : 0));
  if (c.rebake == BakeExtent::Tiles) {
    EXPECT_GT(nav->tilesRebuilt(), 0);
    EXPECT_LT(nav->tilesRebuilt(), tiles / 10) << "only round the change";
  } else {
    EXPECT_EQ(nav->tilesRebuilt(), 0);
  }
  ASSERT_TRUE(nav->hasNavMesh());
  if (c.rebake != BakeExtent::Whole) {
    EXPECT_TRUE(agent.hasPath()) << "the path is kept";
    EXPECT_GT(Vector3::distance(walker.transform().position(), before), 0.01f) << "and walked on";
  }
  // Comes last because it bakes the world anew and so replaces the mesh that the checks above are
  // about.
  expectTheMeshOfAWholeBake();
  EXPECT_FALSE(h.log().hasErrors());
}

// A robot: a surface over colliders that ride a kinematic body, and its own agent.
GameObject& kinematicRobot(GameObject& level, bool active) {
  // The world position is set after the parent, so the level's offset of -0.5 does not sink the
  // robot. The active state is set before any component is added: with false, the body, collider,
  // surface and agent all come on together when the caller activates the object. The body keeps
  // the collider out of the bake, so this surface contributes no geometry.
  GameObject& r = level.world().createObject("Robot");
  r.transform().setParent(&level.transform());
  r.transform().setPosition({4, 0, -4});
  r.setActive(active);
  r.addComponent<Rigidbody>().isKinematic = true;
  r.addComponent<BoxCollider>().size = {1, 2, 1};
  r.addComponent<NavMeshSurface>().walkable = false;
  r.addComponent<NavMeshAgent>();
  return r;
}

// Built while inactive and switched on last, so the surface comes on with its place, size and
// walkable flag already final. Built active, it would come on before walkable was set to false.
GameObject& switchedOnWall(World& w, Vector3 at, Vector3 size) {
  GameObject& go = w.createObject("Wall");
  go.setActive(false);
  go.transform().setPosition(at);
  go.addComponent<BoxCollider>().size = size;
  go.addComponent<NavMeshSurface>().walkable = false;
  go.setActive(true);
  return go;
}

// The agent walks the diagonal from (-8, -8) to (20, 20), and the wall at (6, 6) stands across it
// within the mesh's bounds, so tiles suffice. The wall at x = 40 lies past the level's edge at 30,
// outside those bounds, and needs a whole bake even though it is not walkable.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, NavigationSwitchTest,
    ::testing::Values(
        SurfaceSwitchCase{"RobotDies", [](GameObject& l) { l.world().destroy(kinematicRobot(l, true)); }, BakeExtent::None},
        SurfaceSwitchCase{"RobotComesOn", [](GameObject& l) { kinematicRobot(l, false).setActive(true); }, BakeExtent::None},
        SurfaceSwitchCase{"TriggerSwitchedOff",
                   [](GameObject& l) {
                     GameObject& zone = l.world().createObject("Zone");
                     // The trigger flag is set before the surface is added, so the surface has no
                     // collider to bake either when it comes on or when it goes off.
                     zone.addComponent<BoxCollider>().isTrigger = true;
                     zone.addComponent<NavMeshSurface>().setEnabled(false);
                   },
                   BakeExtent::None},
        SurfaceSwitchCase{"WallAcrossThePath", [](GameObject& l) { switchedOnWall(l.world(), {6, 1, 6}, {6, 2, 0.5f}); }, BakeExtent::Tiles},
        SurfaceSwitchCase{"PropTakenAway", [](GameObject& l) { l.world().find("Prop")->setActive(false); }, BakeExtent::Tiles},
        SurfaceSwitchCase{"GroundBeyondTheLevel", [](GameObject& l) { switchedOnWall(l.world(), {40, 1, 0}, {4, 2, 4}); }, BakeExtent::Whole},
        SurfaceSwitchCase{"OtherSettings",
                   [](GameObject& l) {
                     l.world().find("Settings")->getComponent<NavMeshBakeSettings>()->agentRadius = 1.2f;
                     // This surface has no collider and is there to make the request. Serving it
                     // finds the changed agent radius, and that is what calls for the whole bake.
                     l.world().createObject("Marker").addComponent<NavMeshSurface>();
                   },
                   BakeExtent::Whole}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationSystemTest, AnAgentThatComesOnWithAnEmptySurfaceIsPlacedOnTheMeshItHas) {
  GameObject& level = floor();
  ASSERT_TRUE(nav->bake(h.world()));
  const int bakes = nav->bakeCount();
  GameObject& r = kinematicRobot(level, false);
  r.setActive(true);  // its agent waits for the bake its surface asked for
  h.frames(1);
  // The request is served without a bake, as the robot's collider rides a body; the agent waiting
  // on it must still be placed.
  EXPECT_EQ(nav->bakeCount(), bakes);
  EXPECT_TRUE(r.getComponent<NavMeshAgent>()->isOnNavMesh());
  EXPECT_TRUE(r.getComponent<NavMeshAgent>()->setDestination({-5, 0, 5}));
}

// Windowed play: a whole bake runs on a worker and is taken in by a later frame.
TEST_F(NavigationSystemTest, BackgroundBakesKeepAgentsWalkingAndLandInALaterFrame) {
  // Affects the bakes that frames start by themselves; bake() called directly still finishes
  // before it returns.
  nav->setBackgroundBakes(true);
  box("Level", {0, -0.5f, 0}, {60, 1, 60}, true);
  h.object("Settings").addComponent<NavMeshBakeSettings>().tileSize = 16;
  GameObject& walker = h.object("Walker");
  walker.transform().setPosition({-8, 0, -8});
  NavMeshAgent& agent = walker.addComponent<NavMeshAgent>();
  ASSERT_TRUE(nav->bake(h.world())) << "an explicit bake is made at once";
  ASSERT_TRUE(agent.setDestination({20, 0, 20}));
  h.frames(30);
  const int bakes = nav->bakeCount();

  // Ground beyond the mesh's bounds: a whole bake, started in the next late step.
  GameObject& district = box("District", {60, -0.5f, 0}, {20, 1, 20}, true);
  // One frame starts the worker but does not take its result in, so the checks below hold however
  // quickly the worker finishes.
  h.frames(1);
  ASSERT_TRUE(nav->isBaking());
  EXPECT_EQ(nav->bakeCount(), bakes) << "the frame that asked did not bake";
  EXPECT_TRUE(nav->hasNavMesh()) << "the old mesh stays meanwhile";
  EXPECT_FALSE(nav->samplePosition(district.transform().position() + Vector3{0, 0.5f, 0}, 0.3f).has_value());
  const Vector3 before = walker.transform().position();
  GameObject& late = h.object("Late");
  late.transform().setPosition({8, 0, -8});
  NavMeshAgent& lateAgent = late.addComponent<NavMeshAgent>();
  EXPECT_FALSE(lateAgent.isOnNavMesh()) << "an agent that comes on during the bake waits for it";

  // Waiting makes the worker's result ready, and the frame after it swaps the mesh in. Without the
  // wait, the number of frames needed would depend on the machine's speed.
  nav->waitForBake();
  h.frames(1);
  EXPECT_FALSE(nav->isBaking());
  EXPECT_EQ(nav->bakeCount(), bakes + 1);
  EXPECT_TRUE(nav->samplePosition({60, 0, 0}, 0.3f).has_value()) << "the new ground is in";
  EXPECT_TRUE(lateAgent.isOnNavMesh());
  EXPECT_TRUE(agent.isOnNavMesh());
  h.frames(30);
  EXPECT_TRUE(agent.hasPath()) << "the destination is asked for again on the new mesh";
  EXPECT_GT(Vector3::distance(walker.transform().position(), before), 0.2f) << "and walked on";
  expectTheMeshOfAWholeBake();
  EXPECT_FALSE(h.log().hasErrors());
}

TEST_F(NavigationSystemTest, ABackgroundBakeOfAGoneSceneIsDropped) {
  nav->setBackgroundBakes(true);
  // Returns a scene builder that captures the size by value, because the build list keeps the
  // builder after this call has returned.
  auto yard = [](float size) {
    return [size](World& w) {
      GameObject& g = w.createObject("Ground");
      g.transform().setPosition({0, -0.5f, 0});
      g.addComponent<BoxCollider>().size = {size, 1, size};
      g.addComponent<NavMeshSurface>();
    };
  };
  h.world().scenes().setBuildList({{"Empty", [](World&) {}}, {"Small", yard(10)}, {"Large", yard(80)}});
  h.world().scenes().load("Small");
  h.frames(1);
  EXPECT_TRUE(nav->isBaking()) << "the scene's load starts its bake";
  EXPECT_FALSE(nav->hasNavMesh()) << "and its agents wait for it";

  // Before any late step could take the small yard's bake in: at once, outside a frame.
  ASSERT_TRUE(h.world().scenes().loadNow(*h.world().scenes().indexOf("Large")));
  nav->waitForBake();
  h.frames(1);
  ASSERT_TRUE(nav->hasNavMesh());
  // The large yard reaches 40 m from the centre and the small one 5 m, so a hit at (30, 30) cannot
  // come from the small yard's bake.
  EXPECT_TRUE(nav->samplePosition({30, 0, 30}, 0.3f).has_value()) << "the large yard's mesh, not the small one's";
  EXPECT_EQ(nav->bakeCount(), 1) << "the dropped bake was never taken in";

  h.world().scenes().load("Small");
  h.frames(1);
  nav->clear();  // a bake under way goes with the mesh
  // Two frames give a bake that was wrongly kept the chance to land, which would bring a mesh back
  // after the clear.
  h.frames(2);
  EXPECT_FALSE(nav->hasNavMesh());
  EXPECT_FALSE(nav->isBaking());

  // The world may end with a bake under way.
  h.world().scenes().load("Large");
  // The test ends here without waiting, so the fixture's teardown meets a bake that has not been
  // taken in.
  h.frames(1);
  EXPECT_TRUE(nav->isBaking());
  EXPECT_FALSE(h.log().hasErrors());
}

TEST_F(NavigationSystemTest, LargeLevelsAreBakedInManyTiles) {
  box("Plaza", {0, -0.5f, 0}, {120, 1, 120}, true);
  NavMeshBuildSettings s;
  // 32 cells of 0.3 m make 9.6 m tiles, so a 120 m side needs 13 of them and the plaza about 169,
  // well over the 100 asked for.
  s.tileSize = 32;
  ASSERT_TRUE(nav->bake(h.world(), s));
  EXPECT_GT(nav->tileCount(), 100);
  auto path = nav->calculatePath({-55, 0, -55}, {55, 0, 55});
  ASSERT_GE(path.size(), 2u);
  EXPECT_NEAR(path.back().x, 55.0f, 0.01f) << "paths cross tile borders";
}

TEST_F(NavigationSystemTest, BadSettingsAreReported) {
  floor();
  NavMeshBuildSettings s;
  // The floor is there so that geometry is not what is lacking: the refusal has to come from the
  // cell size, and it is reported by a log line and a false result.
  s.cellSize = 0;
  EXPECT_FALSE(nav->bake(h.world(), s));
  EXPECT_TRUE(h.log().containsSubstring("the bake settings are out of range"));
}

}  // namespace
}  // namespace quench
