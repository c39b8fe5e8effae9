/*
 * Checks how a transform's world pose follows from its own local pose and those of its ancestors,
 * and how parent and child links are edited and searched. A test builds its objects through its
 * own Harness, so no state passes from one test to another. Two tests compare position() with
 * composedPosition(), which multiplies out local values and so shares nothing with the kept world
 * pose; a stale value shows as a difference. Those two also take worldChangeCount() before a
 * change and expect another number after it.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Harness.h"
#include "tests/support/VectorNear.h"

namespace quench {
namespace {

constexpr float kPoseTol = 1e-4f;  // what the checks below allow by default

TEST(TransformTest, WorldPoseComposesParentPositionRotationAndScale) {
  testing::Harness h;
  Transform& p = h.object("p").transform();
  Transform& c = h.object("c", &p.gameObject()).transform();
  p.setPosition({10, 0, 0});
  p.setEulerAngles({0, 90, 0});
  p.setLocalScale({2, 2, 2});
  c.setLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved by the
  // parent's (10, 0, 0).
  testing::expectNear(c.position(), {12, 0, 0}, kPoseTol);  // forward of a 90° yaw is +x, scaled by 2
  testing::expectNear(c.forward(), {1, 0, 0}, kPoseTol);
  testing::expectNear(p.right(), {0, 0, -1}, kPoseTol);
  testing::expectNear(c.lossyScale(), {2, 2, 2}, kPoseTol);
  c.setPosition({10, 4, 0});
  // The inverse way: the offset from the parent is (0, 4, 0), a yaw leaves y alone, and dividing
  // by the scale of 2 gives 2.
  testing::expectNear(c.localPosition(), {0, 2, 0}, kPoseTol);
  testing::expectNear(p.inverseTransformPoint(p.transformPoint({1, 2, 3})), {1, 2, 3}, kPoseTol);
}

TEST(TransformTest, ReparentingKeepsWorldPoseOrLocalPoseAsAsked) {
  testing::Harness h;
  Transform& a = h.object("a").transform();
  Transform& b = h.object("b").transform();
  Transform& x = h.object("x").transform();
  a.setPosition({5, 0, 0});
  a.setEulerAngles({0, 45, 0});
  x.setPosition({1, 1, 1});
  // The new parent is both moved and turned, so keeping the world pose means rewriting x's local
  // position and rotation.
  x.setParent(&a, true);
  testing::expectNear(x.position(), {1, 1, 1}, kPoseTol);
  testing::expectNear(x.eulerAngles(), {0, 0, 0}, kPoseTol);
  // Here the local pose is kept instead. Nothing has moved b from its starting pose, so under it
  // world and local position must agree, whatever the local value is.
  x.setParent(&b, false);
  testing::expectNear(x.position(), x.localPosition(), kPoseTol);
  x.setParent(nullptr);
  // An object that loses its parent joins the end of the root list.
  EXPECT_EQ(h.world().roots().back(), &x.gameObject());
  a.setParent(&x);
  x.setParent(&a);  // a cycle: refused
  EXPECT_EQ(x.parent(), nullptr);
  EXPECT_TRUE(h.log().hasErrors());
}

// The world pose worked out from the local poses alone, walking up every time.
Vector3 composedPosition(const Transform& t) {
  Vector3 p = t.localPosition();
  // Goes from the nearest ancestor up to the root, in each step scaling first, then turning, then
  // moving; another order gives another point as soon as a parent is turned or scaled. For a root
  // the loop does not run and the local position is the answer.
  for (const Transform* a = t.parent(); a; a = a->parent())
    p = a->localPosition() + a->localRotation() * Vector3::scale(a->localScale(), p);
  return p;
}

TEST(TransformTest, KeptWorldPoseFollowsEveryChangeAboveIt) {
  // The world pose is kept between reads; each change anywhere above a transform, read or not
  // in between, must show in its next read and in its change count.
  testing::Harness h;
  Transform& root = h.object("root").transform();
  Transform& mid = h.object("mid", &root.gameObject()).transform();
  Transform& leaf = h.object("leaf", &mid.gameObject()).transform();
  Transform& other = h.object("other").transform();
  // The leaf sits off its parent's origin on purpose: at zero, turning or scaling mid would not
  // move it and the position checks would pass without testing anything.
  leaf.setLocalPosition({0, 0, 1});
  mid.setLocalPosition({1, 0, 0});
  other.setPosition({0, 5, 0});
  struct Case {
    const char* name;
    void (*change)(Transform& root, Transform& mid, Transform& other);
  };
  // The order matters: "other moves" affects the leaf because mid was put under other just before,
  // and the last case puts mid back under root, ready for the second pass.
  const Case cases[] = {
      // Each pass runs every case again, so each change is relative: a value set again is no change.
      {"root moves", [](Transform& r, Transform&, Transform&) { r.setPosition(r.position() + Vector3{3, 0, 0}); }},
      {"root turns", [](Transform& r, Transform&, Transform&) { r.setEulerAngles(r.eulerAngles() + Vector3{0, 90, 0}); }},
      {"mid scales", [](Transform&, Transform& m, Transform&) { m.setLocalScale(m.localScale() * 2.0f); }},
      {"mid turns", [](Transform&, Transform& m, Transform&) { m.rotate({30, 0, 0}); }},
      {"mid moves to other, keeping its local pose",
       [](Transform&, Transform& m, Transform& o) { m.setParent(&o, false); }},
      {"other moves", [](Transform&, Transform&, Transform& o) { o.translate({0, 0, -2}); }},
      {"mid back to root, keeping its world pose",
       [](Transform& r, Transform& m, Transform&) { m.setParent(&r, true); }},
  };
  for (bool readBetween : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (readBetween ? ", read before" : ", not read before"));
      if (readBetween) testing::expectNear(leaf.position(), composedPosition(leaf), kPoseTol);
      const uint32_t before = leaf.worldChangeCount();
      c.change(root, mid, other);
      // Asks for a different count, not for one more, since a single call may mark the leaf more
      // than once.
      EXPECT_NE(leaf.worldChangeCount(), before);
      testing::expectNear(leaf.position(), composedPosition(leaf), kPoseTol);
      // The leaf's own scale is never set, so it must show its parent's.
      testing::expectNear(leaf.lossyScale(), mid.lossyScale(), kPoseTol);
    }
  }
  // By now mid is under root again, so other is no longer above the leaf.
  const uint32_t quiet = leaf.worldChangeCount();
  other.setPosition({9, 9, 9});
  EXPECT_EQ(leaf.worldChangeCount(), quiet) << "a change outside its line leaves it alone";
  root.setLocalPosition(root.localPosition());
  root.setLocalRotation(root.localRotation());
  mid.setLocalScale(mid.localScale());
  EXPECT_EQ(leaf.worldChangeCount(), quiet) << "writing the pose a transform holds is no change";
}

TEST(TransformTest, AChangeReachesEveryBranchBelowItWhicheverWereReadBefore) {
  // A tree whose branches fork at several depths: the mark must go down each of them, past
  // parts read since the last change and parts not read, and come back up for the siblings.
  testing::Harness h;
  std::vector<Transform*> all;
  auto add = [&](const char* name, Transform* parent) -> Transform& {
    Transform& t = h.object(name, parent ? &parent->gameObject() : nullptr).transform();
    // The index is read before the push, so root gets 0 and a1x, the fourth, gets position (3, 1,
    // 0) and a yaw of 30°. Differing poses keep a mix-up between branches from passing unseen.
    t.setLocalPosition({static_cast<float>(all.size()), 1, 0});
    t.setLocalEulerAngles({0, 10.0f * static_cast<float>(all.size()), 0});
    all.push_back(&t);
    return t;
  };
  // The order of these calls fixes the indices that the cases use: 8, 9 and 10 are c2, c2x and
  // c2y.
  Transform& root = add("root", nullptr);
  Transform& a = add("a", &root);
  Transform& a1 = add("a1", &a);
  add("a1x", &a1);
  add("a2", &a);
  add("b", &root);
  Transform& c = add("c", &root);
  add("c1", &c);
  Transform& c2 = add("c2", &c);
  add("c2x", &c2);
  add("c2y", &c2);
  struct Case {
    const char* name;
    bool (*readBefore)(size_t index);
  };
  const Case cases[] = {
      {"every part read", [](size_t) { return true; }},
      {"none read", [](size_t) { return false; }},
      {"every other part read", [](size_t i) { return i % 2 == 0; }},
      {"only the last leaves read", [](size_t i) { return i >= 8; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<uint32_t> before;
    for (size_t i = 0; i < all.size(); ++i) {
      // Read for its effect alone, which is to bring this part's kept pose up to date.
      if (k.readBefore(i)) (void)all[i]->position();
      before.push_back(all[i]->worldChangeCount());
    }
    root.setPosition(root.position() + Vector3{0, 0, 2});
    // No part below the root is read between the move and this turn, so the second change meets
    // branches still waiting from the first.
    root.rotate({0, 30, 0});
    for (size_t i = 0; i < all.size(); ++i) {
      SCOPED_TRACE(all[i]->gameObject().name());
      EXPECT_NE(all[i]->worldChangeCount(), before[i]);
      testing::expectNear(all[i]->position(), composedPosition(*all[i]), kPoseTol);
    }
  }
}

TEST(TransformTest, ChildrenByIndexNameAndSiblingOrder) {
  testing::Harness h;
  GameObject& root = h.object("Levels");
  for (const char* n : {"Level1", "Level2", "Level3"}) h.object(n, &root);
  Transform& t = root.transform();
  EXPECT_EQ(t.childCount(), 3);
  EXPECT_EQ(t.child(1)->gameObject().name(), "Level2");
  // With three children the valid indices are 0 to 2; one past the end gives null.
  EXPECT_EQ(t.child(3), nullptr);
  EXPECT_EQ(t.find("Level3"), t.child(2));
  // The order is now Level3, Level1, Level2, which puts Level1 at index 1.
  t.child(2)->setAsFirstSibling();
  EXPECT_EQ(t.child(0)->gameObject().name(), "Level3");
  EXPECT_EQ(t.find("Level1")->siblingIndex(), 1);
  h.object("fire", &t.child(0)->gameObject());
  EXPECT_NE(t.find("Level3/fire"), nullptr);
  // A path is followed name by name, so a "fire" under another child does not count.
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
  // The search upwards starts at the object itself: leaf finds its own marker before mid's.
  EXPECT_EQ(leaf.getComponentInParent<Marker>(), &m2);
  EXPECT_EQ(root.getComponentInParent<Marker>(), nullptr);
  mid.setActive(false);
  // The leaf was not switched off itself, but it is under an inactive parent, so its marker is
  // passed over too.
  EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Marker>(true), &m1);
  EXPECT_EQ(leaf.getComponent<Transform>(), &leaf.transform());
}

}  // namespace
}  // namespace quench
