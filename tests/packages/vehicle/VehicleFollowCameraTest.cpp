#include "packages/vehicle/VehicleFollowCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/Harness.h"

namespace quench::vehicle {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class VehicleFollowCameraTest : public ::testing::Test {
 protected:
  VehicleFollowCameraTest() { follow.target = &car.transform(); }

  Vector3 wanted() const {
    const Transform& t = car.transform();
    return t.position() - Vector3{t.forward().x, 0, t.forward().z}.normalized() * follow.distance +
           Vector3::up() * follow.height;
  }
  float lookError() const {
    const Vector3 to = car.transform().position() + Vector3::up() * follow.lookHeight - cam.transform().position();
    return Vector3::angle(cam.transform().forward(), to);
  }

  quench::testing::Harness h;
  GameObject& car = h.object("Car");
  GameObject& cam = h.object("Camera");
  VehicleFollowCamera& follow = cam.addComponent<VehicleFollowCamera>();
};

TEST_F(VehicleFollowCameraTest, StartsBehindAndAboveLookingAtTheCar) {
  car.transform().setPosition({5, 0, 5});
  car.transform().setEulerAngles({0, 90, 0});  // heading east
  h.frames(1, kDt);
  EXPECT_LT(Vector3::distance(cam.transform().position(), {5 - follow.distance, follow.height, 5}), 1e-3f);
  EXPECT_LT(lookError(), 0.1f);
}

TEST_F(VehicleFollowCameraTest, LagsBehindATurnThenSettlesWithoutOvershooting) {
  h.frames(1, kDt);
  car.transform().setEulerAngles({0, 90, 0});
  h.frames(1, kDt);
  const float gap = Vector3::distance(cam.transform().position(), wanted());
  EXPECT_GT(gap, 1.0f) << "eases instead of snapping";
  float previous = gap;
  for (int i = 0; i < 180; ++i) {
    h.frames(1, kDt);
    const float now = Vector3::distance(cam.transform().position(), wanted());
    ASSERT_LE(now, previous + 1e-4f) << "frame " << i << ": the gap only closes";
    previous = now;
  }
  EXPECT_LT(previous, 0.01f);
  EXPECT_LT(lookError(), 0.5f);
}

}  // namespace
}  // namespace quench::vehicle
