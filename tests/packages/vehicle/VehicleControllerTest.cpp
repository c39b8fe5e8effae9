/*
 * Drives a car with real physics stepping and judges it by where it ends up, how fast it rolls and
 * which way it points. The fixture lays the floor, car() builds and settles a vehicle, and
 * pedals() feeds the input axes that the controller reads during the following frames. Inputs
 * therefore have to be set before time is stepped, and results read after. Most checks use bounds
 * rather than exact figures, since the motion comes out of a simulation.
 */
#include "packages/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/TypeInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/Harness.h"

namespace quench::vehicle {
namespace {

using quench::testing::kDt;

// Drops the height, so that movement on the springs does not count as distance driven.
Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }
// Heading in degrees from the forward vector: 0 along +z, 90 along +x, negative to the left. The
// result stays between -180 and 180.
float yawOf(const Transform& t) { return std::atan2(t.forward().x, t.forward().z) * kRadToDeg; }

// A 1000 kg car on a 400 m floor (top at y = 0), dropped from just above its ride height.
class VehicleControllerTest : public ::testing::Test {
 protected:
  VehicleControllerTest() {
    h.world().addSystem<PhysicsWorld>();
    GameObject& floor = h.object("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {400, 1, 400};
  }
  // The body runs before the members are destroyed, so the harness and its input still exist here.
  ~VehicleControllerTest() override { h.input().releaseAll(); }

  // Each call creates another object named "Car" at the same spot, so a test that wants a second
  // one destroys the first beforehand. The body and collider are added ahead of the controller,
  // and the returned car has already stood for 1.5 s.
  VehicleController& car(float yawDegrees = 0) {
    GameObject& go = h.object("Car");
    go.transform().setPosition({0, 1.0f, 0});
    go.transform().setEulerAngles({0, yawDegrees, 0});
    auto& box = go.addComponent<BoxCollider>();
    box.size = {1.8f, 0.6f, 4.2f};
    // The box reaches from 0.1 m below the car's origin to 0.5 m above it, which keeps the chassis
    // clear of the floor while the wheels carry it.
    box.center = {0, 0.2f, 0};
    go.addComponent<Rigidbody>().mass = 1000;
    VehicleController& v = go.addComponent<VehicleController>();
    h.seconds(1.5, kDt);  // settle on the springs
    return v;
  }
  // The axes keep these values until they are set again, so a test lets go with pedals(0, 0).
  void pedals(float vertical, float horizontal) {
    h.input().setAxis("Vertical", vertical);
    h.input().setAxis("Horizontal", horizontal);
  }

  quench::testing::Harness h;
};

TEST_F(VehicleControllerTest, RestsOnItsFourWheels) {
  VehicleController& v = car();
  ASSERT_TRUE(v.isReady());
  ASSERT_EQ(v.wheelCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(v.wheelTouchesGround(i)) << "wheel " << i;
    // The floor's top is at y = 0, so the centre of a standing wheel is one radius above it.
    EXPECT_NEAR(v.wheelPosition(i).y, v.wheelRadius, 0.05f) << "wheel " << i << " stands on the floor";
  }
  const Transform& t = v.transform();
  EXPECT_GT(t.position().y, 0.4f) << "held up by the springs";
  EXPECT_LT(t.position().y, 0.8f);
  EXPECT_GT(t.up().y, 0.999f) << "level";
  const Vector3 at = t.position();
  h.seconds(1.0, kDt);
  EXPECT_LT(Vector3::distance(t.position(), at), 0.02f) << "parked, it stays";
}

TEST_F(VehicleControllerTest, ThrottleDrivesItForwardWhicheverWayItFaces) {
  for (float yaw : {0.0f, 90.0f, -135.0f}) {
    SCOPED_TRACE(yaw);
    // On the first pass there is no car to find. On later passes the old one is destroyed and a
    // frame stepped before the next is built in its place.
    if (GameObject* old = h.world().find("Car")) h.world().destroy(*old);
    h.frames(1, kDt);
    VehicleController& v = car(yaw);
    // Taken after the car has settled, so the drop onto the springs is not part of the distance.
    const Vector3 start = v.transform().position();
    const Vector3 heading = flat(v.transform().forward()).normalized();
    pedals(1, 0);
    h.seconds(2.0, kDt);
    pedals(0, 0);
    const Vector3 moved = flat(v.transform().position() - start);
    // The heading has length 1, so the dot product is the metres driven along it and the length of
    // the cross product is the metres drifted sideways.
    EXPECT_GT(Vector3::dot(moved, heading), 5.0f);
    EXPECT_LT(Vector3::cross(heading, moved).length(), 0.3f) << "straight on";
    EXPECT_GT(v.forwardSpeed(), 3.0f);
    EXPECT_NEAR(yawOf(v.transform()), yaw, 1.0f);
  }
}

TEST_F(VehicleControllerTest, SteeringTurnsItTheWayTheStickLeans) {
  struct Case {
    const char* name;
    float steer;
    float sign;  ///< of the change of heading: positive turns right (clockwise from above)
  };
  for (const Case& c : {Case{"right", 1, 1}, Case{"left", -1, -1}}) {
    SCOPED_TRACE(c.name);
    if (GameObject* old = h.world().find("Car")) h.world().destroy(*old);
    h.frames(1, kDt);
    VehicleController& v = car();
    pedals(0.6f, c.steer);
    h.seconds(3.0, kDt);
    EXPECT_NEAR(v.steerAngle(), c.steer * v.maxSteerAngle, 1e-3f);
    // Multiplying by the sign lets one bound serve both cases: a left turn to -40 degrees becomes
    // 40 and passes.
    EXPECT_GT(c.sign * yawOf(v.transform()), 30.0f);
    EXPECT_GT(c.sign * v.transform().position().x, 1.0f) << "and drives off to that side";
  }
}

TEST_F(VehicleControllerTest, BrakingStopsItSoonerThanRollingOn) {
  VehicleController& v = car();
  pedals(1, 0);
  h.seconds(2.0, kDt);
  pedals(0, 0);
  const float cruising = v.forwardSpeed();
  // Stops the test if the car never got going, since the coasting and braking checks need speed to
  // lose.
  ASSERT_GT(cruising, 4.0f);
  h.seconds(0.5, kDt);
  const float coasting = v.forwardSpeed();
  EXPECT_LT(coasting, cruising) << "rolling resistance slows it";
  // Rolling on may cost less than 1 m/s in half a second, which sets it apart from real braking.
  EXPECT_GT(coasting, cruising - 1.0f);

  v.setBrake(true);
  h.frames(2, kDt);  // a physics step has come
  EXPECT_TRUE(v.isBraking());
  h.seconds(1.5, kDt);
  EXPECT_LT(std::fabs(v.forwardSpeed()), 0.2f);
  v.setBrake(false);
}

TEST_F(VehicleControllerTest, PullingBackBrakesThenReverses) {
  VehicleController& v = car();
  pedals(1, 0);
  h.seconds(1.5, kDt);
  pedals(-1, 0);
  h.frames(2, kDt);
  EXPECT_TRUE(v.isBraking()) << "still rolling forward: the pedal brakes first";
  // Waits for the car to reverse faster than 1 m/s instead of assuming when that happens, and
  // gives up after 400 frames, about 6.7 s.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 400; ++i) {
      h.frames(1, kDt);
      if (v.forwardSpeed() < -1.0f) return true;
    }
    return false;
  }()) << "then it backs up";
  EXPECT_FALSE(v.isBraking());
}

TEST_F(VehicleControllerTest, OnScreenPedalsWinOverTheAxesUntilReleased) {
  VehicleController& v = car();
  pedals(-1, 0);  // the stick says reverse
  v.setThrottle(1);
  v.setSteer(0.5f);
  h.seconds(1.0, kDt);
  EXPECT_GT(v.forwardSpeed(), 1.0f);
  EXPECT_FLOAT_EQ(v.appliedThrottle(), 1);
  EXPECT_NEAR(v.steerAngle(), 0.5f * v.maxSteerAngle, 1e-3f);
  // Zero counts as letting go of the on-screen pedal, not as a request for no throttle, so the
  // axis value of -1 that was there all along takes over.
  v.setThrottle(0);
  v.setSteer(0);
  h.frames(2, kDt);
  EXPECT_FLOAT_EQ(v.appliedThrottle(), -1) << "the axis drives again";
}

TEST_F(VehicleControllerTest, WheelModelsFollowTheirWheels) {
  GameObject& go = h.object("Car");
  go.transform().setPosition({0, 1.0f, 0});
  go.addComponent<BoxCollider>().size = {1.8f, 0.6f, 4.2f};
  go.addComponent<Rigidbody>().mass = 1000;
  VehicleController& v = go.addComponent<VehicleController>();
  // The car is built by hand here because car() steps frames before it returns, and the models
  // should be attached before the first one. Entry i belongs to wheel i.
  for (int i = 0; i < 4; ++i) v.wheelModels.push_back(&h.object("Wheel " + std::to_string(i)).transform());
  pedals(1, 1);
  h.seconds(2.0, kDt);
  for (int i = 0; i < 4; ++i) {
    const Transform& model = *v.wheelModels[static_cast<size_t>(i)];
    EXPECT_LT(Vector3::distance(model.position(), v.wheelPosition(i)), 1e-3f) << "wheel " << i;
  }
  // The front wheels are steered: they point further right than the car.
  const float carYaw = yawOf(v.transform());
  // Wheels 0 and 1 are at the front, 2 and 3 at the back, so wheel 0 shows the steering and wheel
  // 2 stays in line with the car.
  EXPECT_GT(deltaAngle(carYaw, yawOf(*v.wheelModels[0])), 20.0f);
  EXPECT_NEAR(deltaAngle(carYaw, yawOf(*v.wheelModels[2])), 0, 1.0f);
}

TEST_F(VehicleControllerTest, WithoutABodyItSaysWhatIsMissingOnce) {
  GameObject& go = h.object("Cart");
  VehicleController& v = go.addComponent<VehicleController>();
  // Ten frames give a repeated complaint time to appear. Lines are matched by component and object
  // name, so other errors in the log do not count.
  h.frames(10, kDt);
  EXPECT_FALSE(v.isReady());
  int errors = 0;
  for (const LogLine& l : h.log().lines())
    if (l.level == LogLevel::Error && l.text.find("VehicleController on \"Cart\"") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

TEST(VehicleControllerType, IsDescribedWithThePedalOperations) {
  const ComponentType* type = TypeRegistry::find("VehicleController");
  ASSERT_NE(type, nullptr);
  // Checks the argument kind as well as the name, because a caller that finds a method by name has
  // to pass the right type.
  const struct {
    const char* name;
    ArgKind arg;
  } methods[] = {{"setThrottle", ArgKind::Float}, {"setSteer", ArgKind::Float}, {"setBrake", ArgKind::Bool}};
  for (const auto& m : methods) {
    const MethodInfo* info = type->findMethod(m.name);
    ASSERT_NE(info, nullptr) << m.name;
    EXPECT_EQ(info->arg, m.arg) << m.name;
  }
  for (const char* field : {"wheelPositions", "wheelRadius", "engineForce", "brakeForce", "maxSteerAngle"})
    EXPECT_NE(type->findField(field), nullptr) << field;
}

}  // namespace
}  // namespace quench::vehicle
