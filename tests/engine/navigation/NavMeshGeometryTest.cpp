/*
 * Checks how two sets of baking triangles are compared: the bounds must enclose just the triangles
 * found in one set and not in the other. The helper builds nearly equal sets in which the post's
 * place, mark or position in the list can vary.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include <gtest/gtest.h>

namespace quench {
namespace {

// Two slabs and a post, in the order given; each slab a single triangle is enough here.
NavMeshGeometry slabsAndPost(bool postFirst, Vector3 post, bool postWalkable = false) {
  NavMeshGeometry g;
  // The post reaches from its base point to 1 further in x, 2 in y and 1 in z, which gives the
  // upper bounds below.
  auto addPost = [&] { g.addTriangle(post, post + Vector3{1, 0, 0}, post + Vector3{0, 2, 1}, postWalkable); };
  if (postFirst) addPost();
  g.addTriangle({0, 0, 0}, {10, 0, 0}, {0, 0, 10}, true);
  g.addTriangle({20, 0, 0}, {30, 0, 0}, {20, 0, 10}, true);
  if (!postFirst) addPost();
  return g;
}

TEST(NavMeshGeometryTest, DifferenceBoundsCoverWhatCameOrWentAndNothingElse) {
  Vector3 lo, hi;
  EXPECT_FALSE(NavMeshGeometry::differenceBounds(slabsAndPost(false, {5, 0, 5}), slabsAndPost(true, {5, 0, 5}), lo, hi))
      << "the same triangles in another order";

  // Both the old and the new place count: the upper x is 25 + 1 = 26.
  ASSERT_TRUE(NavMeshGeometry::differenceBounds(slabsAndPost(false, {5, 0, 5}), slabsAndPost(false, {25, 0, 5}), lo, hi));
  EXPECT_EQ(lo, (Vector3{5, 0, 5})) << "the post where it stood";
  EXPECT_EQ(hi, (Vector3{26, 2, 6})) << "and where it went";

  ASSERT_TRUE(NavMeshGeometry::differenceBounds(slabsAndPost(false, {5, 0, 5}), slabsAndPost(false, {5, 0, 5}, true), lo, hi));
  EXPECT_EQ(lo, (Vector3{5, 0, 5})) << "a mark that changed counts as a change";
  EXPECT_EQ(hi, (Vector3{6, 2, 6}));

  NavMeshGeometry empty;
  // Against an empty set everything is new, so the bounds take x and z from the slabs and the
  // height of 2 from the post.
  ASSERT_TRUE(NavMeshGeometry::differenceBounds(empty, slabsAndPost(false, {5, 0, 5}), lo, hi));
  EXPECT_EQ(lo, (Vector3{0, 0, 0}));
  EXPECT_EQ(hi, (Vector3{30, 2, 10}));
}

}  // namespace
}  // namespace quench
