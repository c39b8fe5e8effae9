#pragma once
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btDynamicsWorld;

namespace quench::vehicle {

// The wheels' suspension rays for Bullet's ray-cast vehicle. Bullet's own caster sees only
// rigid bodies and the car's own chassis; ours sees every solid object (static colliders are
// plain collision objects here), never the chassis the rays start from, and never triggers.
class VehicleRaycaster final : public btVehicleRaycaster {
 public:
  VehicleRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

  // The object hit (never null on a hit), or null when the ray meets nothing.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& chassis_;
};

}  // namespace quench::vehicle
