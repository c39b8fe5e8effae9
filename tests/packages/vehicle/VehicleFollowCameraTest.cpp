#include "packages/vehicle/VehicleFollowCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/Harness.h"

namespace quench::vehicle {
namespace {

using quench::testing::kDt;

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

// The car backed up to a building: the camera stays in front of the wall, the car's own body does
// not count as one, and once the wall is gone the camera eases back out instead of jumping.
TEST_F(VehicleFollowCameraTest, AWallBehindTheCarKeepsTheCameraInFrontOfIt) {
  h.world().addSystem<PhysicsWorld>();
  car.addComponent<BoxCollider>().size = {2, 1.4f, 4.2f};
  GameObject& building = h.object("Building");
  building.transform().setPosition({0, 3, -5});  // heading +z, its near face at z = -4
  building.addComponent<BoxCollider>().size = {20, 6, 2};
  h.frames(2, kDt);  // the colliders are in the physics world from the first step on
  EXPECT_TRUE(follow.blockedByWall());
  EXPECT_GT(cam.transform().position().z, -4.0f + follow.probeRadius) << "in front of the wall";
  EXPECT_LT(lookError(), 0.5f);

  building.setActive(false);
  h.frames(1, kDt);
  EXPECT_FALSE(follow.blockedByWall()) << "the car's own collider is no wall";
  EXPECT_GT(cam.transform().position().z, -4.5f) << "lets out gradually";
  h.frames(180, kDt);
  EXPECT_LT(Vector3::distance(cam.transform().position(), wanted()), 0.01f);

  building.setActive(true);
  h.frames(1, kDt);
  EXPECT_GT(cam.transform().position().z, -4.0f) << "and back in at once";
}

}  // namespace
}  // namespace quench::vehicle
