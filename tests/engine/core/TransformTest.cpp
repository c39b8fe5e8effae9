#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace quench {
namespace {

void expectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TransformTest, WorldPoseComposesParentPositionRotationAndScale) {
  testing::Harness h;
  Transform& p = h.object("p").transform();
  Transform& c = h.object("c", &p.gameObject()).transform();
  p.setPosition({10, 0, 0});
  p.setEulerAngles({0, 90, 0});
  p.setLocalScale({2, 2, 2});
  c.setLocalPosition({0, 0, 1});
  expectNear(c.position(), {12, 0, 0});  // forward of a 90° yaw is +x, scaled by 2
  expectNear(c.forward(), {1, 0, 0});
  expectNear(p.right(), {0, 0, -1});
  expectNear(c.lossyScale(), {2, 2, 2});
  c.setPosition({10, 4, 0});
  expectNear(c.localPosition(), {0, 2, 0});
  expectNear(p.inverseTransformPoint(p.transformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(TransformTest, ReparentingKeepsWorldPoseOrLocalPoseAsAsked) {
  testing::Harness h;
  Transform& a = h.object("a").transform();
  Transform& b = h.object("b").transform();
  Transform& x = h.object("x").transform();
  a.setPosition({5, 0, 0});
  a.setEulerAngles({0, 45, 0});
  x.setPosition({1, 1, 1});
  x.setParent(&a, true);
  expectNear(x.position(), {1, 1, 1});
  expectNear(x.eulerAngles(), {0, 0, 0});
  x.setParent(&b, false);
  expectNear(x.position(), x.localPosition());
  x.setParent(nullptr);
  EXPECT_EQ(h.world().roots().back(), &x.gameObject());
  a.setParent(&x);
  x.setParent(&a);  // a cycle: refused
  EXPECT_EQ(x.parent(), nullptr);
  EXPECT_TRUE(h.log().hasErrors());
}

TEST(TransformTest, ChildrenByIndexNameAndSiblingOrder) {
  testing::Harness h;
  GameObject& root = h.object("Levels");
  for (const char* n : {"Level1", "Level2", "Level3"}) h.object(n, &root);
  Transform& t = root.transform();
  EXPECT_EQ(t.childCount(), 3);
  EXPECT_EQ(t.child(1)->gameObject().name(), "Level2");
  EXPECT_EQ(t.child(3), nullptr);
  EXPECT_EQ(t.find("Level3"), t.child(2));
  t.child(2)->setAsFirstSibling();
  EXPECT_EQ(t.child(0)->gameObject().name(), "Level3");
  EXPECT_EQ(t.find("Level1")->siblingIndex(), 1);
  h.object("fire", &t.child(0)->gameObject());
  EXPECT_NE(t.find("Level3/fire"), nullptr);
  EXPECT_EQ(t.find("Level1/fire"), nullptr);
}

TEST(TransformTest, ComponentLookupsOnObjectChildrenAndParent) {
  struct Marker : Behaviour {};
  testing::Harness h;
  GameObject& root = h.object("root");
  GameObject& mid = h.object("mid", &root);
  GameObject& leaf = h.object("leaf", &mid);
  auto& m1 = mid.addComponent<Marker>();
  auto& m2 = leaf.addComponent<Marker>();
  EXPECT_EQ(root.getComponentInChildren<Marker>(), &m1);
  EXPECT_EQ(root.getComponentsInChildren<Marker>().size(), 2u);
  EXPECT_EQ(leaf.getComponentInParent<Marker>(), &m2);
  EXPECT_EQ(root.getComponentInParent<Marker>(), nullptr);
  mid.setActive(false);
  EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Marker>(true), &m1);
  EXPECT_EQ(leaf.getComponent<Transform>(), &leaf.transform());
}

}  // namespace
}  // namespace quench
