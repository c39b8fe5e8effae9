/*
 * Answers the vehicle's suspension rays with the closest solid object in the Bullet world,
 * filtered by a callback that skips the chassis and objects without contact response.
 */
#include "packages/vehicle/VehicleRaycaster.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>

namespace quench::vehicle {

namespace {

struct SuspensionRay : btCollisionWorld::ClosestRayResultCallback {
  SuspensionRay(const btVector3& from, const btVector3& to, const btCollisionObject& self)
      : ClosestRayResultCallback(from, to), chassis(self) {}
  // The base call comes last to keep the usual collision group and mask test.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == &chassis || !o->hasContactResponse()) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject& chassis;
};

}  // namespace

// On a miss `result` is left untouched, so the returned pointer must be checked first.
void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  SuspensionRay ray(from, to, chassis_);
  world_.rayTest(from, to, ray);
  if (!ray.hasHit()) return nullptr;
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  // The share of the way from `from` to `to`: 0.25 is a hit a quarter along.
  result.m_distFraction = ray.m_closestHitFraction;
  // The vehicle only tests for null: it treats every ground as fixed.
  return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace quench::vehicle
