/*
 * Pins down what the physics world's ray, overlap and sphere-cast queries report, by placing
 * colliders at known positions and comparing each hit with a distance worked out by hand. Tests
 * build a scene with the fixture's `box`, `sphere` and `h.object` helpers and then query
 * `physics`. Colliders just added or re-enabled are queried without a step, whereas changed poses,
 * sizes and trigger flags are followed by `steps(1)` before the query that relies on them. Most
 * expected numbers come from a default box reaching 0.5 to each side of its centre, so one at z =
 * 5 is met at 4.5. The last test leaves the fixture's scene aside and checks what a world with no
 * physics system logs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/VectorNear.h"

namespace quench {
namespace {

using testing::PhysicsScene;

constexpr float kQueryTol = 1e-3f;  // what the checks below allow by default

// Adds nothing to the scene fixture; it gives these tests their suite name and is the base of the
// parameterised shape tests.
class QueryTest : public PhysicsScene {};

TEST_F(QueryTest, RayHitsTheClosestColliderWithPointNormalAndDistance) {
  BoxCollider& nearBox = box("near", {0, 0, 5});
  box("far", {0, 0, 10});
  // The direction has length 2, yet the distance must come back as 4.5 and not 2.25: it is
  // measured in world units, not in multiples of the direction.
  auto hit = physics.raycast({0, 0, 0}, {0, 0, 2}, 100);  // direction need not be unit length
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &nearBox);
  EXPECT_EQ(hit->rigidbody, nullptr);
  // With no rigidbody above the collider, the hit's transform is the collider's own; the child
  // collider test below covers the other case.
  EXPECT_EQ(hit->transform, &nearBox.transform());
  testing::expectNear(hit->point, {0, 0, 4.5f}, kQueryTol);
  testing::expectNear(hit->normal, {0, 0, -1}, kQueryTol);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST_F(QueryTest, RayStopsAtMaxDistanceAndIgnoresZeroDirection) {
  box("b", {0, 0, 5});
  // The box's near face is at 4.5, so the two limits, 4.4 and 4.6, bracket it closely.
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
  EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}, 100));
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 0));
}

// Each shape, centred at z = 5 and reached along +z from the origin, is first touched at this z.
struct ShapeCase {
  // Names both the object and the generated test, so it must be unique within the suite and made
  // of characters GoogleTest accepts in a test name.
  const char* name;
  int kind;  ///< 0 box, 1 sphere, 2 capsule
  Vector3 scale;
  Vector3 euler;
  // Read only for capsules: the cases use 1 for a capsule along y and 2 for one along z.
  int capsuleDirection;
  float firstZ;
};

class ShapeQueryTest : public QueryTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeQueryTest, RayMeetsTheScaledRotatedShapeWhereItsSurfaceIs) {
  const ShapeCase& k = GetParam();
  GameObject& go = h.object(k.name);
  go.transform().setPosition({0, 0, 5});
  go.transform().setLocalScale(k.scale);
  go.transform().setEulerAngles(k.euler);
  if (k.kind == 0) {
    // All three sizes differ, so a turn or a scale applied to the wrong axis changes the z at
    // which the ray lands.
    go.addComponent<BoxCollider>().size = {1, 2, 3};
  } else if (k.kind == 1) {
    go.addComponent<SphereCollider>().radius = 1;
  } else {
    auto& c = go.addComponent<CapsuleCollider>();
    c.radius = 0.5f;
    // The height runs from tip to tip, caps included: lying along z it reaches 2 each way from the
    // centre, so the ray meets it at 5 - 2 = 3.
    c.height = 4;
    c.direction = k.capsuleDirection;
  }
  steps(1);  // the fields set after adding reach Bullet at the next step
  auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, k.firstZ, 2e-3f);
  testing::expectNear(hit->normal, {0, 0, -1}, 1e-2f);  // Bullet's capsule ray is a convex cast, a little rough
}

// Half the box's depth is 1.5, doubled by scale to 3, hence 2.0; turned 90 degrees about y, its
// width of 1 faces the ray, hence 4.5. A sphere stays round and takes its largest scale, 1 * 3,
// hence 2.0. The last capsule's height becomes 4 * 1.5 = 6, hence 5 - 3 = 2.0, and the x scale of
// 2 must not move its tip.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeQueryTest,
                         ::testing::Values(ShapeCase{"box", 0, {1, 1, 1}, {}, 1, 3.5f},
                                           ShapeCase{"boxScaled", 0, {1, 1, 2}, {}, 1, 2.0f},
                                           ShapeCase{"boxTurned", 0, {1, 1, 1}, {0, 90, 0}, 1, 4.5f},
                                           ShapeCase{"sphere", 1, {1, 1, 1}, {}, 1, 4.0f},
                                           ShapeCase{"sphereScaled", 1, {0.5f, 3, 0.5f}, {}, 1, 2.0f},
                                           ShapeCase{"capsuleY", 2, {1, 1, 1}, {}, 1, 4.5f},
                                           ShapeCase{"capsuleZ", 2, {1, 1, 1}, {}, 2, 3.0f},
                                           ShapeCase{"capsuleZScaled", 2, {2, 1, 1.5f}, {}, 2, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, TriggersAreSkippedUnlessAsked) {
  BoxCollider& trigger = box("trigger", {0, 0, 3});
  trigger.isTrigger = true;
  steps(1);  // the trigger flag reaches Bullet at the next step
  BoxCollider& wall = box("wall", {0, 0, 6});
  auto solid = physics.raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->collider, &wall);
  // The last argument lets triggers in, and the nearer one then wins over the wall behind it.
  auto any = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, true);
  ASSERT_TRUE(any);
  EXPECT_EQ(any->collider, &trigger);
}

TEST_F(QueryTest, ChildColliderOfABodyReportsItselfTheBodyAndTheBodysTransform) {
  GameObject& root = h.object("robot");
  root.transform().setPosition({0, 0, 10});
  auto& rb = root.addComponent<Rigidbody>();
  rb.isKinematic = true;
  root.addComponent<BoxCollider>();
  SphereCollider& arm = sphere("arm", {3, 0, 10}, 0.5f, &root);
  // With the root at z = 10 this puts the arm at world {3, 0, 10}, far enough aside that the ray
  // misses the root's own box and meets the sphere at 10 - 0.5 = 9.5.
  arm.transform().setLocalPosition({3, 0, 0});
  steps(1);

  auto hit = physics.raycast({3, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &arm);
  EXPECT_EQ(hit->rigidbody, &rb);
  EXPECT_EQ(hit->transform, &root.transform());
  testing::expectNear(hit->point, {3, 0, 9.5f}, kQueryTol);
  EXPECT_EQ(arm.attachedRigidbody(), &rb);
}

TEST_F(QueryTest, KinematicBodysShapesAreFoundWhereTheyAreAfterEachStep) {
  // A kinematic body's bounds are made again only when its pose or its compound changed: a
  // child moving within a body that stands still must count as a change as well.
  GameObject& root = h.object("crane");
  auto& rb = root.addComponent<Rigidbody>();
  rb.isKinematic = true;
  rb.useGravity = false;
  SphereCollider& arm = sphere("arm", {0, 0, 10}, 0.5f, &root);
  steps(1);
  struct Case {
    const char* name;
    void (*change)(GameObject& root, SphereCollider& arm);
    Vector3 at;  ///< where the arm's sphere is afterwards
  };
  // Each case starts from the pose the one before it left, so their order matters. After the half
  // turn, local {1, 0, 10} becomes {-1, 0, -10}, and the body at x = 2 brings it to {1, 0, -10}.
  // The centre of -4 then makes the local x -3, which turns into +3 and lands at 5.
  const Case cases[] = {
      {"body moves", [](GameObject& r, SphereCollider&) { r.transform().setPosition({2, 0, 0}); }, {2, 0, 10}},
      {"arm moves within the still body", [](GameObject&, SphereCollider& a) { a.transform().setLocalPosition({3, 0, 10}); },
       {5, 0, 10}},
      {"arm moves again", [](GameObject&, SphereCollider& a) { a.transform().setLocalPosition({1, 0, 10}); }, {3, 0, 10}},
      {"body turns half round", [](GameObject& r, SphereCollider&) { r.transform().setEulerAngles({0, 180, 0}); }, {1, 0, -10}},
      {"nothing changes", [](GameObject&, SphereCollider&) {}, {1, 0, -10}},
      {"arm's centre moves", [](GameObject&, SphereCollider& a) { a.center = {-4, 0, 0}; }, {5, 0, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(root, arm);
    steps(1);
    // Dropped from 5 above the sphere's centre, the ray meets its top after 5 - 0.5 = 4.5.
    auto hit = physics.raycast(c.at + Vector3{0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit) << "nothing found above the arm";
    EXPECT_EQ(hit->collider, &arm);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_FALSE(physics.raycast(c.at + Vector3{1.5f, 5, 0}, {0, -1, 0}, 10)) << "nothing beside it";
  }
}

TEST_F(QueryTest, MovingOrDisablingAStaticColliderShowsAfterTheNextStep) {
  BoxCollider& b = box("b", {0, 0, 5});
  b.transform().setPosition({0, 0, 8});
  steps(1);
  auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);

  // The depth grows to 3 about the centre at z = 8, so the near face moves to 8 - 1.5 = 6.5.
  b.transform().setLocalScale({1, 1, 3});
  steps(1);
  hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);

  b.setEnabled(false);
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100)) << "a disabled collider leaves the world at once";
  b.setEnabled(true);
  EXPECT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100));
}

TEST_F(QueryTest, StaticColliderFollowsChangesAboveItAndItsCentre) {
  // Only colliders whose transform changed are synced at a step: a change to an ancestor, a
  // re-parenting or a new centre must count as a change of the collider's own pose.
  GameObject& base = h.object("base");
  GameObject& holder = h.object("holder", &base);
  BoxCollider& b = box("b", {0, 0, 5}, Vector3::one(), &holder);
  GameObject& elsewhere = h.object("elsewhere");
  elsewhere.transform().setPosition({0, 0, 2});
  steps(1);
  struct Case {
    const char* name;
    void (*change)(GameObject& base, BoxCollider& b, GameObject& elsewhere);
    float distance;  ///< (m) from the origin along +z to the box's near face afterwards
  };
  // The changes add up. Moving the base by 3 puts the box at 8 and its face at 7.5; the centre of
  // -2 brings that to 5.5. Under the new parent at z = 2 the kept local 5 gives 2 + 5 - 2 = 5,
  // face 4.5, and moving that parent by 1 gives 5.5.
  const Case cases[] = {
      {"grandparent moves", [](GameObject& g, BoxCollider&, GameObject&) { g.transform().setPosition({0, 0, 3}); }, 7.5f},
      {"centre moves", [](GameObject&, BoxCollider& c, GameObject&) { c.center = {0, 0, -2}; }, 5.5f},
      {"re-parented, keeping its local pose",
       [](GameObject&, BoxCollider& c, GameObject& e) { c.transform().setParent(&e.transform(), false); }, 4.5f},
      {"new parent moves", [](GameObject&, BoxCollider&, GameObject& e) { e.transform().translate({0, 0, 1}); }, 5.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(base, b, elsewhere);
    steps(1);
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  }
}

TEST_F(QueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
  BoxCollider& a = box("a", {0, 0, 4});
  // Added before the nearer "b", so that the order of the hits can't simply be the order in which
  // the colliders were added.
  BoxCollider& c = box("c", {0, 0, 12});
  BoxCollider& b = box("b", {0, 0, 8});
  BoxCollider& t = box("t", {0, 0, 10});
  t.isTrigger = true;
  steps(1);
  auto hits = physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100);
  // Stops the test on a wrong count, as the lines below index the hits.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, &a);
  EXPECT_EQ(hits[1].collider, &b);
  EXPECT_EQ(hits[2].collider, &c);
  EXPECT_NEAR(hits[1].distance, 7.5f, 1e-3f);
  EXPECT_EQ(physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100, true).size(), 4u);
}

TEST_F(QueryTest, OverlapSphereFindsEveryTouchingColliderTriggersIncluded) {
  BoxCollider& inside = box("inside", {0, 0, 0});
  BoxCollider& edge = box("edge", {2.4f, 0, 0});  // its face at x = 1.9, inside a 2 m sphere
  box("away", {2.6f, 0, 0});                      // its face at x = 2.1
  SphereCollider& trigger = sphere("trigger", {0, 1.5f, 0});
  trigger.isTrigger = true;
  GameObject& root = h.object("body");
  root.addComponent<Rigidbody>().isKinematic = true;
  SphereCollider& child = sphere("child", {0, 0, -1.8f}, 0.5f, &root);
  steps(1);

  // Triggers are included here by default, unlike in the ray queries, and leaving them out takes a
  // `false`.
  auto found = physics.overlapSphere({0, 0, 0}, 2);
  auto has = [&](Collider* c) { return std::find(found.begin(), found.end(), c) != found.end(); };
  // Together with the four checks below, the exact count shows that "away" is missing and that no
  // collider is listed twice.
  EXPECT_EQ(found.size(), 4u);
  EXPECT_TRUE(has(&inside));
  EXPECT_TRUE(has(&edge));
  EXPECT_TRUE(has(&trigger));
  EXPECT_TRUE(has(&child));
  EXPECT_FALSE(has(nullptr));
  EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 2, false).size(), 3u);
  EXPECT_TRUE(physics.overlapSphere({0, 50, 0}, 1).empty());
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereFirstTouches) {
  BoxCollider& wall = box("wall", {0, 0, 5});
  auto hit = physics.sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &wall);
  // The distance is how far the sphere's centre travels, 4.5 - 0.5 = 4, while the hit point lies
  // on the wall's face at 4.5.
  EXPECT_NEAR(hit->distance, 4.0f, 1e-2f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-2f);
  // Passing beside the wall with the centre, but not with the radius.
  EXPECT_TRUE(physics.sphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, 100));
  // The wall ends at x = 0.5. From 0.8 the sphere reaches in to 0.3 and touches it; from 1.2 it
  // reaches only 0.7 and passes.
  EXPECT_FALSE(physics.sphereCast({1.2f, 0, 0}, 0.5f, {0, 0, 1}, 100));
}

TEST_F(QueryTest, SphereCastPassesThroughWhatItIsToldToSkip) {
  BoxCollider& near = box("near", {0, 0, 3});
  BoxCollider& far = box("far", {0, 0, 8});
  // The predicate returns true for a collider to pass through. Stopping at "near" would give 3 -
  // 0.5 - 0.5 = 2; the sweep goes on to "far" at 8 - 0.5 - 0.5 = 7.
  auto hit = physics.sphereCastSkipping({0, 0, 0}, 0.5f, {0, 0, 1}, 100,
                                [&](const Collider& c) { return &c == &near; });
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &far) << "the skipped box neither stops the sphere nor shortens its sweep";
  EXPECT_NEAR(hit->distance, 7.0f, 1e-2f);
  EXPECT_FALSE(physics.sphereCastSkipping({0, 0, 0}, 0.5f, {0, 0, 1}, 100, [](const Collider&) { return true; }));
}

TEST_F(QueryTest, WorldWithoutPhysicsLogsWhatToDo) {
  // A harness of its own, with no `PhysicsWorld` added, so the collider has no system to join.
  testing::Harness bare;
  GameObject& go = bare.object("crate");
  go.addComponent<BoxCollider>();
  // The message has to name both the component and its object; rewording it means changing these
  // two checks as well.
  EXPECT_TRUE(bare.log().containsSubstring("BoxCollider on \"crate\" takes no part in physics"));
  EXPECT_TRUE(bare.log().containsSubstring("world.addSystem<PhysicsWorld>()"));
  bare.frames(2, 0.02f);  // and nothing breaks
}

}  // namespace
}  // namespace quench
