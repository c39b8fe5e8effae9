#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class btRaycastVehicle;
class btRigidBody;

namespace quench::vehicle {

class VehicleRaycaster;

// A drivable car on Bullet's ray-cast vehicle, beside the Rigidbody (and the colliders) of its
// chassis. Each wheel hangs on a suspension ray below its point in `wheelPositions` (local to
// the car, x right, y up, z forward); wheels ahead of the car's origin (z > 0) steer.
//
// Every physics step: "Vertical" (or setThrottle) pushes forward or, from a standstill,
// reverses; against the motion it brakes. "Horizontal" (or setSteer) turns the front wheels,
// easing toward maxSteerAngle at steerSpeed. setBrake(true) brakes all wheels. The on-screen
// pedals call the set... operations; while one of them holds a value it wins over the axis.
// Needs a PhysicsWorld in the world.
class VehicleController : public Behaviour {
 public:
  enum class Drive { Front, Rear, All };

  std::vector<Vector3> wheelPositions{{-0.85f, 0, 1.3f}, {0.85f, 0, 1.3f}, {-0.85f, 0, -1.3f}, {0.85f, 0, -1.3f}};
  // Optional visuals, one per wheel position, placed and spun with their wheels every frame.
  std::vector<Ref<Transform>> wheelModels;
  float wheelRadius = 0.4f;             ///< (m)
  float suspensionRestLength = 0.35f;   ///< (m) of spring below each wheel point, unloaded
  float suspensionTravel = 0.25f;       ///< (m) the spring may compress at most
  float suspensionStiffness = 30;       ///< (1/s²) spring force per metre and per kg of car
  float suspensionDamping = 4.4f;       ///< damping while the spring extends (Bullet's relaxation)
  float suspensionCompression = 2.3f;   ///< damping while it compresses
  float frictionSlip = 2.0f;            ///< tyre grip: the largest friction over the wheel's load
  float rollInfluence = 0.1f;           ///< 0..1; lower keeps the car from rolling in turns
  Drive drive = Drive::Rear;
  float engineForce = 5000;     ///< (N) at full throttle, shared by the driven wheels
  float reverseForce = 2500;    ///< (N) at full reverse
  float brakeForce = 9000;      ///< (N) braking, shared by all wheels
  float rollingResistance = 300;  ///< (N) slowing a car that neither drives nor brakes
  float maxSpeed = 30;          ///< (m/s) no engine force beyond it
  float maxSteerAngle = 30;     ///< (degrees)
  float steerSpeed = 120;       ///< (degrees/s) the wheels turn toward the wanted angle

  // On-screen pedals: -1..1 (negative reverses or steers left). 0 hands control back to the
  // "Vertical" and "Horizontal" axes.
  void setThrottle(float value);
  void setSteer(float value);
  void setBrake(bool on) { brakePedal_ = on; }

  // (m/s) along the car's forward; negative when rolling backward.
  float forwardSpeed() const;
  // (degrees) of the steered wheels now; positive turns right.
  float steerAngle() const { return steerAngle_; }
  // Input as applied at the latest physics step: -1..1 and whether it braked.
  float appliedThrottle() const { return appliedThrottle_; }
  bool isBraking() const { return braking_; }
  int wheelCount() const;
  bool wheelTouchesGround(int wheel) const;
  // (m) the wheel's centre in the world after the latest step.
  Vector3 wheelPosition(int wheel) const;
  // Whether the Bullet vehicle exists (a Rigidbody in a physics world was found).
  bool isReady() const { return vehicle_ != nullptr; }

  VehicleController();
  ~VehicleController() override;
  void onDisable() override;
  void fixedUpdate() override;
  void lateUpdate() override;

 private:
  bool ensureVehicle();
  void destroyVehicle();
  // Wheel points and directions in the chassis body's frame (its centre of mass).
  void mapWheelsToChassis();
  void applyControls(float dt);

  std::unique_ptr<VehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  btRigidBody* chassis_ = nullptr;
  std::vector<char> grounded_;  ///< per wheel, after the latest step
  float throttlePedal_ = 0, steerPedal_ = 0;
  bool brakePedal_ = false;
  float steerAngle_ = 0;
  float appliedThrottle_ = 0;
  bool braking_ = false;
  bool warned_ = false;
};

}  // namespace quench::vehicle
