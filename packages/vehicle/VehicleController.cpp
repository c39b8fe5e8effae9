/*
 * Runs a car by letting Bullet's ray-cast vehicle push the chassis of the Rigidbody beside it. In
 * each physics step the Bullet objects are built or kept, the current field values are copied into
 * the wheels, the pedals or axes become forces, and only then does Bullet advance the vehicle,
 * which reads all of these. Later in the frame the wheels are placed again and their models
 * follow. The chassis pointer is borrowed from the Rigidbody, so it is compared with the body in
 * use before the vehicle is touched.
 */
#include "packages/vehicle/VehicleController.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/VehicleRaycaster.h"

namespace quench::vehicle {

QUENCH_COMPONENT(VehicleController) {
  type.field("wheelPositions", &VehicleController::wheelPositions).unit("m");
  type.field("wheelModels", &VehicleController::wheelModels);
  type.field("wheelRadius", &VehicleController::wheelRadius).unit("m");
  type.field("suspensionRestLength", &VehicleController::suspensionRestLength).unit("m");
  type.field("suspensionTravel", &VehicleController::suspensionTravel).unit("m");
  type.field("suspensionStiffness", &VehicleController::suspensionStiffness).unit("1/s2");
  type.field("suspensionDamping", &VehicleController::suspensionDamping);
  type.field("suspensionCompression", &VehicleController::suspensionCompression);
  type.field("frictionSlip", &VehicleController::frictionSlip);
  type.field("rollInfluence", &VehicleController::rollInfluence).range(0, 1);
  // These names stand in the order of Drive's enumerators; a new enumerator needs its name at the
  // same position.
  type.field("drive", &VehicleController::drive).names({"Front", "Rear", "All"});
  type.field("engineForce", &VehicleController::engineForce).unit("N");
  type.field("reverseForce", &VehicleController::reverseForce).unit("N");
  type.field("brakeForce", &VehicleController::brakeForce).unit("N");
  type.field("rollingResistance", &VehicleController::rollingResistance).unit("N");
  type.field("maxSpeed", &VehicleController::maxSpeed).unit("m/s");
  type.field("maxSteerAngle", &VehicleController::maxSteerAngle).range(0, 60).unit("deg");
  type.field("steerSpeed", &VehicleController::steerSpeed).unit("deg/s");
  type.method("setThrottle", &VehicleController::setThrottle);
  type.method("setSteer", &VehicleController::setSteer);
  type.method("setBrake", &VehicleController::setBrake);
}

namespace {

// The conversions copy component by component, with no axis flip or scale: both sides use the same
// axes and metres.
btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Below this speed (m/s) pulling back on the throttle reverses instead of braking.
constexpr float kReverseSpeed = 0.5f;
// Wheels on the suspension: down along the car's -y, turning about its x.
const Vector3 kWheelDown{0, -1, 0};
const Vector3 kWheelAxle{-1, 0, 0};

}  // namespace

VehicleController::VehicleController() = default;
// Defined here, where VehicleRaycaster and btRaycastVehicle are complete types, because the header
// only forward-declares them and unique_ptr must be able to delete them.
VehicleController::~VehicleController() = default;

// Clamping here lets applyControls scale the forces by the pedal without exceeding engineForce or
// reverseForce.
void VehicleController::setThrottle(float value) { throttlePedal_ = std::clamp(value, -1.0f, 1.0f); }
void VehicleController::setSteer(float value) { steerPedal_ = std::clamp(value, -1.0f, 1.0f); }

// Pedal values and the steering angle survive; the vehicle itself is built again by the first
// physics step after enabling.
void VehicleController::onDisable() { destroyVehicle(); }

void VehicleController::destroyVehicle() {
  // The vehicle is never handed to Bullet's world (it is stepped from fixedUpdate), so nothing
  // there refers to it.
  vehicle_.reset();
  // Released after the vehicle, which holds a plain pointer to it. The members are declared in the
  // order that gives the destructor the same sequence.
  raycaster_.reset();
  grounded_.clear();
  chassis_ = nullptr;
}

// Returns true only with a vehicle that fits the present body and wheel count. On failure it drops
// any old vehicle and logs once, not at every step.
bool VehicleController::ensureVehicle() {
  Rigidbody* rb = getComponent<Rigidbody>();
  btRigidBody* body = rb && rb->isActiveAndEnabled() ? rb->bulletBody() : nullptr;
  PhysicsWorld* physics = world().findSystem<PhysicsWorld>();
  if (!body || !physics) {
    if (!warned_) {
      Log::error("VehicleController on \"" + gameObject().name() +
                 "\": no Rigidbody in a physics world to drive; add a PhysicsWorld to the world and a "
                 "Rigidbody with colliders to the car");
      warned_ = true;
    }
    destroyVehicle();
    return false;
  }
  // Cleared on success, so losing the body again later is reported again.
  warned_ = false;
  // Only another body or another number of wheels forces a rebuild. Moving a wheel point or
  // changing a spring does not, as mapWheelsToChassis writes those values every step.
  if (vehicle_ && chassis_ == body && vehicle_->getNumWheels() == static_cast<int>(wheelPositions.size())) return true;

  destroyVehicle();
  chassis_ = body;
  raycaster_ = std::make_unique<VehicleRaycaster>(physics->bulletWorld(), *body);
  // Bullet's defaults serve only to create the wheels; mapWheelsToChassis replaces the suspension
  // and friction values before the first update.
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, raycaster_.get());
  // Axis indices for right, up and forward: x, y, z.
  vehicle_->setCoordinateSystem(0, 1, 2);
  for (const Vector3& p : wheelPositions)
    vehicle_->addWheel(bt(p), bt(kWheelDown), bt(kWheelAxle), suspensionRestLength, wheelRadius, tuning, p.z > 0);
  return true;
}

// Call only after ensureVehicle has returned true: the Rigidbody and chassis_ are used unchecked,
// and wheelPositions is indexed by Bullet's wheel count.
void VehicleController::mapWheelsToChassis() {
  const Rigidbody& rb = *getComponent<Rigidbody>();
  // The chassis body's frame sits at the centre of mass on the principal axes, which need not
  // be the car's own frame: carry the car-local wheel set-up into it.
  const btTransform object(bt(rb.rotation()), bt(rb.position()));
  // Car-local to world, then world to body. With the centre of mass 0.5 m above the car's origin
  // and no rotation between the frames, the wheel point (0.85, 0, 1.3) becomes (0.85, -0.5, 1.3).
  const btTransform toChassis = chassis_->getCenterOfMassTransform().inverse() * object;
  // The floor keeps the spring cap below above zero for a massless setting; a 1000 kg car gets
  // 39240 N per spring.
  const float mass = std::max(rb.mass, 1e-3f);
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    btWheelInfo& w = vehicle_->getWheelInfo(i);
    const Vector3 p = wheelPositions[static_cast<size_t>(i)];
    w.m_chassisConnectionPointCS = toChassis * bt(p);
    // Directions take the rotation alone; the offset of the centre of mass would skew them.
    w.m_wheelDirectionCS = toChassis.getBasis() * bt(kWheelDown);
    w.m_wheelAxleCS = toChassis.getBasis() * bt(kWheelAxle);
    w.m_bIsFrontWheel = p.z > 0;
    w.m_suspensionRestLength1 = suspensionRestLength;
    // Bullet wants this one in centimetres: 0.25 m becomes 25.
    w.m_maxSuspensionTravelCm = suspensionTravel * 100;
    w.m_wheelsRadius = wheelRadius;
    w.m_suspensionStiffness = suspensionStiffness;
    w.m_wheelsDampingRelaxation = suspensionDamping;
    w.m_wheelsDampingCompression = suspensionCompression;
    w.m_frictionSlip = frictionSlip;
    w.m_rollInfluence = rollInfluence;
    // Bullet's cap on a spring's force (N) defaults to what suits a light car; let every
    // spring carry four times the car's weight.
    w.m_maxSuspensionForce = mass * 9.81f * 4;
  }
}

// Projects the velocity on the car's forward, so sliding sideways counts as 0, and 10 m/s at 60
// degrees to the nose counts as 5.
float VehicleController::forwardSpeed() const {
  const Rigidbody* rb = getComponent<Rigidbody>();
  if (!rb || !rb->bulletBody()) return 0;
  return Vector3::dot(rb->velocity(), rb->rotation() * Vector3::forward());
}

void VehicleController::fixedUpdate() {
  if (!ensureVehicle()) return;
  mapWheelsToChassis();
  // A parked car must not fall asleep, or the wheels would stop sensing the ground.
  if (chassis_->getActivationState() != DISABLE_DEACTIVATION) chassis_->forceActivationState(DISABLE_DEACTIVATION);
  const float dt = world().time().deltaTime;
  applyControls(dt);
  vehicle_->updateVehicle(dt);
  // Placing the wheels again for the frame (late update) clears Bullet's contact flags: keep them.
  grounded_.assign(static_cast<size_t>(vehicle_->getNumWheels()), 0);
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    grounded_[static_cast<size_t>(i)] = vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
}

void VehicleController::applyControls(float dt) {
  const Input& input = world().input();
  // Exactly 0 means the pedal is released and the axis takes over.
  const float throttle = throttlePedal_ != 0 ? throttlePedal_ : std::clamp(input.getAxis("Vertical"), -1.0f, 1.0f);
  const float steer = steerPedal_ != 0 ? steerPedal_ : std::clamp(input.getAxis("Horizontal"), -1.0f, 1.0f);
  const float speed = forwardSpeed();

  float force = 0, brake = 0;
  // The brake pedal outranks the throttle: no engine force is applied while it is held.
  if (brakePedal_) {
    brake = brakeForce;
  } else if (throttle > 0) {
    // With the default forces, half throttle at -2 m/s brakes with 4500 N, and at -0.3 m/s it
    // drives with 2500 N. At maxSpeed or above neither applies and the car coasts.
    if (speed < -kReverseSpeed) brake = brakeForce * throttle;  // rolling back: stop first
    else if (speed < maxSpeed) force = engineForce * throttle;
  } else if (throttle < 0) {
    // Throttle is negative here: negated it gives a positive brake, unchanged it gives a backward
    // force. maxSpeed limits reversing too.
    if (speed > kReverseSpeed) brake = brakeForce * -throttle;  // rolling on: stop first
    else if (speed > -maxSpeed) force = reverseForce * throttle;
  } else {
    brake = rollingResistance;
  }
  appliedThrottle_ = throttle;
  // Coasting drag does not count as braking, nor does a counter-throttle so light that its brake
  // stays within rollingResistance.
  braking_ = brake > rollingResistance || brakePedal_;

  // At 120 degrees/s and a 1/60 s step the angle moves 2 degrees at most, so full lock at 30 takes
  // 15 steps.
  steerAngle_ = moveTowards(steerAngle_, steer * maxSteerAngle, steerSpeed * dt);
  const int n = vehicle_->getNumWheels();
  int driven = 0;
  for (int i = 0; i < n; ++i) {
    const bool front = vehicle_->getWheelInfo(i).m_bIsFrontWheel;
    // True when the wheel's end matches the driven end: for Rear the first comparison is false,
    // which equals `front` on rear wheels. The count must be complete before the force is shared
    // out; 5000 N on two driven wheels is 2500 N each.
    if (drive == Drive::All || (drive == Drive::Front) == front) ++driven;
  }
  for (int i = 0; i < n; ++i) {
    const bool front = vehicle_->getWheelInfo(i).m_bIsFrontWheel;
    const bool powered = drive == Drive::All || (drive == Drive::Front) == front;
    vehicle_->applyEngineForce(powered && driven > 0 ? force / static_cast<float>(driven) : 0.0f, i);
    // Bullet's brake is the largest rolling-friction impulse (N·s) a wheel may take per step.
    vehicle_->setBrake(brake * dt / static_cast<float>(n), i);
    vehicle_->setSteeringValue(front ? steerAngle_ * kDegToRad : 0.0f, i);
  }
}

int VehicleController::wheelCount() const { return vehicle_ ? vehicle_->getNumWheels() : 0; }

// Reads the flags saved by fixedUpdate, not Bullet's own. An index out of range gives false.
bool VehicleController::wheelTouchesGround(int wheel) const {
  return vehicle_ && wheel >= 0 && static_cast<size_t>(wheel) < grounded_.size() && grounded_[static_cast<size_t>(wheel)];
}

// The zero vector for a bad index looks like a wheel at the world's origin; check against
// wheelCount() to tell them apart.
Vector3 VehicleController::wheelPosition(int wheel) const {
  if (!vehicle_ || wheel < 0 || wheel >= vehicle_->getNumWheels()) return {};
  return fromBt(vehicle_->getWheelInfo(wheel).m_worldTransform.getOrigin());
}

void VehicleController::lateUpdate() {
  // If the Rigidbody has another body since the last step, the vehicle still points at the old
  // one; leave it alone until fixedUpdate rebuilds it.
  if (!vehicle_ || chassis_ != (getComponent<Rigidbody>() ? getComponent<Rigidbody>()->bulletBody() : nullptr)) return;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    // Passing false takes the body's own transform instead of the motion state's. It runs even for
    // wheels without a model, since wheelPosition reads the result.
    vehicle_->updateWheelTransform(i, false);
    if (static_cast<size_t>(i) >= wheelModels.size()) continue;
    if (Transform* model = wheelModels[static_cast<size_t>(i)].get()) {
      const btTransform& w = vehicle_->getWheelInfo(i).m_worldTransform;
      model->setPositionAndRotation(fromBt(w.getOrigin()), fromBt(w.getRotation()));
    }
  }
}

}  // namespace quench::vehicle
