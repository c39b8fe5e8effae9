/*
 * Checks quaternion conversions, constructors and interpolation, along with the angle, vector and
 * colour helpers that follow the same conventions. Rotations are judged by what they do to vectors
 * and not by their components, because a quaternion and its negative turn everything alike. Euler
 * angles are compared directly only where they have one canonical form; elsewhere the round trip
 * has to give back the same rotation.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "tests/support/VectorNear.h"

namespace quench {
namespace {

// Three axes fix a rotation completely, so agreement on forward, up and right is enough, and the
// sign of the quaternion doesn't matter.
void expectSameRotation(Quaternion a, Quaternion b, float tol = 1e-3f) {
  for (Vector3 v : {Vector3::forward(), Vector3::up(), Vector3::right()}) {
    Vector3 x = a * v, y = b * v;
    EXPECT_NEAR(x.x, y.x, tol);
    EXPECT_NEAR(x.y, y.y, tol);
    EXPECT_NEAR(x.z, y.z, tol);
  }
}

constexpr float kRotationTol = 1e-3f;  // what the checks below allow by default

TEST(QuaternionTest, EulerAnglesRoundTripInCanonicalRange) {
  // Each pitch stays short of straight up or down, counting 300 as -60, so the angles that come
  // back are the ones that went in.
  const Vector3 cases[] = {{0, 0, 0},   {30, 0, 0},    {0, 45, 0},    {0, 0, 60},     {10, 20, 30},
                           {80, 170, 5}, {300, 200, 100}, {45, 315, 270}, {0, 359, 0}, {89, 10, 0}};
  for (Vector3 e : cases) {
    SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
    Vector3 back = Quaternion::euler(e).eulerAngles();
    testing::expectNear(back, {wrapAngle360(e.x), wrapAngle360(e.y), wrapAngle360(e.z)}, 2e-2f);
  }
}

TEST(QuaternionTest, EulerOutsideCanonicalRangeGivesTheSameRotation) {
  // Past 90 degrees of pitch the same rotation has another name: (120, 0, 0) equals (60, 180,
  // 180). At exactly 90 or -90, yaw and roll turn about the same line, so only their combination
  // can be recovered.
  const Vector3 cases[] = {{120, 0, 0}, {-100, 30, 40}, {90, 30, 40}, {-90, 0, 10}, {720, -45, 181}};
  for (Vector3 e : cases) {
    SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
    Quaternion q = Quaternion::euler(e);
    expectSameRotation(Quaternion::euler(q.eulerAngles()), q);
  }
}

TEST(QuaternionTest, EulerOrderIsZThenXThenY) {
  Quaternion q = Quaternion::euler(90, 90, 0);
  // Pitch 90 turns forward to down; the yaw then leaves down as down.
  testing::expectNear(q * Vector3::forward(), {0, -1, 0}, kRotationTol);
  Quaternion z = Quaternion::euler(0, 90, 90);
  // Roll first turns up to left (-x), then yaw 90 turns -x to +z.
  testing::expectNear(z * Vector3::up(), {0, 0, 1}, kRotationTol);
  testing::expectNear(Quaternion::euler(0, 90, 0) * Vector3::forward(), {1, 0, 0}, kRotationTol);
}

TEST(QuaternionTest, LookRotationAndFromTo) {
  // Straight up and almost straight down are included because the default up direction then gives
  // little or no help in choosing the roll.
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0.001f}, {-3, 0.5f, 2}};
  for (Vector3 d : dirs) {
    SCOPED_TRACE(::testing::Message() << d.x << "," << d.y << "," << d.z);
    Quaternion q = Quaternion::lookRotation(d);
    testing::expectNear(q * Vector3::forward(), d.normalized(), kRotationTol);
    // Steep directions are left out: looking nearly straight up or down leaves the up vector close
    // to horizontal, with no clear sign to test.
    if (std::fabs(d.normalized().y) < 0.9f) {
      EXPECT_GT((q * Vector3::up()).y, 0) << "up stays up-ish";
    }
    Quaternion f = Quaternion::fromToRotation(Vector3::right(), d);
    testing::expectNear(f * Vector3::right(), d.normalized(), kRotationTol);
  }
  // Opposite vectors have a zero cross product, so the axis can't come from it and another
  // perpendicular one has to serve.
  testing::expectNear(Quaternion::fromToRotation({0, 0, 1}, {0, 0, -1}) * Vector3{0, 0, 1}, {0, 0, -1}, kRotationTol);
  // A zero vector has no direction to look in, and the identity is the agreed result.
  expectSameRotation(Quaternion::lookRotation({0, 0, 0}), Quaternion::identity());
}

TEST(QuaternionTest, InterpolationsFollowTheShortArcAndClampTheirFactor) {
  Quaternion a = Quaternion::euler(0, 0, 0), b = Quaternion::euler(0, 90, 0);
  expectSameRotation(Quaternion::slerp(a, b, 0.5f), Quaternion::euler(0, 45, 0));
  // Halfway between two rotations lerp and slerp agree by symmetry, so the same 45 degrees is
  // expected.
  expectSameRotation(Quaternion::lerp(a, b, 0.5f), Quaternion::euler(0, 45, 0));
  expectSameRotation(Quaternion::slerp(a, b, 2.0f), b);
  expectSameRotation(Quaternion::slerp(a, b, -1.0f), a);
  expectSameRotation(Quaternion::lerp(a, b, 5.0f), b);
  // b and -b are the same rotation: interpolation must not take the long way round.
  Quaternion nb{-b.x, -b.y, -b.z, -b.w};
  expectSameRotation(Quaternion::slerp(a, nb, 0.5f), Quaternion::euler(0, 45, 0));
  EXPECT_NEAR(Quaternion::angle(a, b), 90, 1e-2f);
  // The last argument is a step in degrees and not a fraction: 30 of the 90 are covered.
  expectSameRotation(Quaternion::rotateTowards(a, b, 30), Quaternion::euler(0, 30, 0));
  testing::expectNear(Vector3::lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0}, kRotationTol);
  Color c = Color::lerp(Color::black(), Color::white(), 0.25f);
  EXPECT_FLOAT_EQ(c.r, 0.25f);
  EXPECT_FLOAT_EQ(Color::lerp(Color::black(), Color::white(), -1).g, 0);
}

TEST(QuaternionTest, AngleHelpers) {
  EXPECT_FLOAT_EQ(wrapAngle360(-30), 330);
  EXPECT_FLOAT_EQ(wrapAngle360(720), 0);
  // The raw difference is 10 - 350 = -340; adding a full turn gives the shorter way, 20. Swapping
  // the arguments flips the sign.
  EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
  EXPECT_NEAR(Vector3::angle({1, 0, 0}, {0, 1, 0}), 90, 1e-4f);
}

}  // namespace
}  // namespace quench
