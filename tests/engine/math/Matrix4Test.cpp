/*
 * Checks Matrix4 against answers reached another way: the Transform hierarchy, quaternion
 * rotation, and points worked out by hand for the projections, the view matrix and the products.
 * Results are compared within tolerances, either element by element in expectIdentity or point by
 * point with the shared expectNear. The kPoses table feeds the hierarchy and rotation tests, while
 * the others build their matrices from literals. Only the hierarchy test needs a Harness, because
 * it creates game objects and must run a frame to get rid of them.
 */
#include "engine/math/Matrix4.h"

#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "tests/support/Harness.h"
#include "tests/support/VectorNear.h"

namespace quench {
namespace {

constexpr float kMatrixTol = 1e-4f;  // what the checks below allow by default

// Each element is checked on its own, so a failure names the row and column that is off.
void expectIdentity(const Matrix4& m, float tol = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.at(r, c), r == c ? 1.0f : 0.0f, tol) << "row " << r << " col " << c;
}

struct Pose {
  Vector3 position, euler, scale;
};

// From plain to awkward: no change at all, a turn about one axis, mixed angles under an even scale
// of 2, and an uneven scale with angles beyond a half turn. The last is skipped as a parent but
// still used as a child, which leaves 3 x 4 pairs.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},       {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 7}, {30, 45, 60}, {2, 2, 2}}, {{0, -3, 1}, {-80, 200, 10}, {1, 3, 0.5f}},
};

TEST(Matrix4Test, TrsTransformsPointsLikeTheTransformHierarchy) {
  testing::Harness h;
  for (const Pose& parentPose : kPoses)
    for (const Pose& childPose : kPoses) {
      // Transform composes scale per axis (lossyScale), which is exact only under parents
      // scaled alike on every axis; the matrix is exact everywhere.
      if (parentPose.scale.x != parentPose.scale.y || parentPose.scale.y != parentPose.scale.z) continue;
      GameObject& parent = h.object("parent");
      GameObject& child = h.object("child", &parent);
      parent.transform().setLocalPosition(parentPose.position);
      parent.transform().setLocalEulerAngles(parentPose.euler);
      parent.transform().setLocalScale(parentPose.scale);
      child.transform().setLocalPosition(childPose.position);
      child.transform().setLocalEulerAngles(childPose.euler);
      child.transform().setLocalScale(childPose.scale);
      const Matrix4 m = RenderSystem::localToWorld(child.transform());
      // The origin shows the translation alone, the unit x point adds one scaled and turned axis,
      // and the last point mixes all three.
      for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0.3f, -2, 5}}) {
        SCOPED_TRACE(::testing::Message() << "point " << p.x << "," << p.y << "," << p.z);
        testing::expectNear(m.multiplyPoint3x4(p), child.transform().transformPoint(p), 1e-3f);
      }
      // Destruction is finished by the end of a frame, so one is run before the next pair is made
      // under the same names.
      h.world().destroy(parent);
      h.frames(1);
    }
}

TEST(Matrix4Test, RotationMatchesTheQuaternion) {
  for (const Pose& pose : kPoses) {
    Quaternion q = Quaternion::euler(pose.euler);
    Matrix4 m = Matrix4::rotation(q);
    for (Vector3 v : {Vector3::forward(), Vector3::up(), Vector3::right(), Vector3{1, 2, 3}})
      testing::expectNear(m.multiplyVector(v), q * v, kMatrixTol);
  }
}

TEST(Matrix4Test, InverseUndoesTheMatrix) {
  const Matrix4 cases[] = {
      Matrix4::trs({1, 2, 3}, Quaternion::euler(10, 20, 30), {2, 0.5f, 4}),
      Matrix4::perspective(60, 16.0f / 9.0f, 0.3f, 1000),
      Matrix4::orthographic(-5, 5, -3, 3, 0.1f, 50),
      Matrix4::lookAt({3, 4, -5}, {0, 1, 0}),
  };
  for (const Matrix4& m : cases) {
    // Starts as the opposite of the expected answer, so an inverse that never writes the flag
    // fails the check.
    bool ok = false;
    Matrix4 inv = m.inverse(&ok);
    EXPECT_TRUE(ok);
    // Both orders are multiplied out, as an inverse has to cancel from the left and from the
    // right.
    expectIdentity(m * inv, 1e-3f);
    expectIdentity(inv * m, 1e-3f);
  }
}

TEST(Matrix4Test, SingularMatrixReportsFailure) {
  bool ok = true;
  Matrix4 flat = Matrix4::scaling({1, 0, 1});
  // Scaling y by 0 flattens space, so the determinant is 1 * 0 * 1 = 0 and nothing can undo it.
  // The result is then the identity, and the flag is what tells callers about it.
  expectIdentity(flat.inverse(&ok));
  EXPECT_FALSE(ok);
  EXPECT_NEAR(flat.determinant(), 0.0f, 1e-9f);
}

TEST(Matrix4Test, PerspectiveMapsTheViewVolumeOntoClipSpace) {
  const float n = 0.5f, f = 100, aspect = 2;
  Matrix4 p = Matrix4::perspective(90, aspect, n, f);
  // Straight ahead: near plane to depth -1, far plane to +1 (the camera looks along +z).
  testing::expectNear(p.multiplyPoint({0, 0, n}), {0, 0, -1}, kMatrixTol);
  testing::expectNear(p.multiplyPoint({0, 0, f}), {0, 0, 1}, 1e-3f);
  // The edges of a 90-degree vertical view at depth 10: y = +-10, x = +-20 with aspect 2.
  testing::expectNear(p.multiplyPoint({0, 10, 10}), {0, 1, p.multiplyPoint({0, 0, 10}).z}, kMatrixTol);
  // With aspect 2, x = 20 / (10 * 2) = 1. The expected z is taken from the point straight ahead at
  // the same depth, so this checks x and y and also that depth doesn't vary across the view.
  testing::expectNear(p.multiplyPoint({20, 0, 10}), {1, 0, p.multiplyPoint({0, 0, 10}).z}, kMatrixTol);
  testing::expectNear(p.multiplyPoint({-20, -10, 10}), {-1, -1, p.multiplyPoint({0, 0, 10}).z}, kMatrixTol);
}

TEST(Matrix4Test, OrthographicMapsTheBoxCorners) {
  // The box is off centre on purpose, so a missing offset shows. In x the centre is -1 and the
  // half width 3, giving (-4 + 1) / 3 = -1 and (2 + 1) / 3 = 1.
  Matrix4 o = Matrix4::orthographic(-4, 2, -1, 3, 1, 11);
  testing::expectNear(o.multiplyPoint({-4, -1, 1}), {-1, -1, -1}, kMatrixTol);
  testing::expectNear(o.multiplyPoint({2, 3, 11}), {1, 1, 1}, kMatrixTol);
}

TEST(Matrix4Test, LookAtPutsTheTargetStraightAheadWithUpKeptUp) {
  const Vector3 eye{2, 5, -7}, target{-1, 1, 4};
  Matrix4 v = Matrix4::lookAt(eye, target);
  // The offset to the target is (-3, -4, 11), so it lands about 12.08 straight ahead on +z.
  testing::expectNear(v.multiplyPoint3x4(target), {0, 0, Vector3::distance(eye, target)}, 1e-3f);
  // A point above the target stays above it in eye space.
  EXPECT_GT(v.multiplyPoint3x4(target + Vector3::up()).y, 0.5f);
  // x is right: a point to the eye's right (cross(up, forward)) has positive eye x.
  Vector3 fwd = (target - eye).normalized();
  EXPECT_GT(v.multiplyPoint3x4(target + Vector3::cross(Vector3::up(), fwd).normalized()).x, 0.5f);
}

TEST(Matrix4Test, MultiplyComposesRightToLeft) {
  Matrix4 t = Matrix4::translation({5, 0, 0});
  Matrix4 s = Matrix4::scaling({2, 2, 2});
  // Scale first, then move.
  testing::expectNear((t * s).multiplyPoint({1, 1, 1}), {7, 2, 2}, kMatrixTol);
  // Here the move comes first and is doubled as well: (1 + 5) * 2 = 12, against 1 * 2 + 5 = 7
  // above.
  testing::expectNear((s * t).multiplyPoint({1, 1, 1}), {12, 2, 2}, kMatrixTol);
}

}  // namespace
}  // namespace quench
