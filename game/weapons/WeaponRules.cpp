/*
 * Holds stateless helpers that work only on what the caller passes in. The shot runs in a fixed
 * sequence: draw the spread, cast the ray, take health from a robot, push the body, then place the
 * mark and sparks. Each later stage is skipped on its own when its target or prefab is absent.
 */
#include "game/weapons/WeaponRules.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneBuilder.h"
#include "game/enemies/Robot_Destroy.h"

namespace quench::game {

void refillMagazine(int& curAmmo, int maxAmmo, int& inventoryAmmo) {
  // A full magazine needs 0 and nothing changes. When the spares match the need exactly, as with 9
  // of 12 and 3 spare, the second branch gives 12 and 0.
  const int need = maxAmmo - curAmmo;
  if (inventoryAmmo < need) {
    curAmmo += inventoryAmmo;
    inventoryAmmo = 0;
  } else {
    inventoryAmmo -= need;
    curAmmo = maxAmmo;
  }
}

void setMuzzleFlash(const Ref<Transform>& muzzleFlash, bool on) {
  ParticleSystem* flash = muzzleFlash ? muzzleFlash->gameObject().getComponent<ParticleSystem>() : nullptr;
  if (!flash) return;
  if (on) {
    flash->play();
  } else {
    flash->stop();
  }
}

void fireHitScan(World& world, const Transform& camera, float accuracy, const AssetRef<Prefab>& metalHit,
                 const AssetRef<Prefab>& metalSparks) {
  // An accuracy of 0.01 against a forward of 1 tilts the ray by at most about 0.57 degrees on each
  // axis.
  const float sx = world.random().range(-accuracy, accuracy);
  const float sy = world.random().range(-accuracy, accuracy);
  // Rotation only, not normalised: the push below scales with it.
  const Vector3 direction = camera.rotation() * Vector3{sx, sy, 1};
  PhysicsWorld* physics = world.findSystem<PhysicsWorld>();
  if (!physics) return;
  auto hit = physics->raycast(camera.position(), direction, 10000.0f);
  if (!hit) return;

  GameObject& hitObject = hit->collider->gameObject();
  if (hitObject.compareTag("Weapon")) {
    // Only the direct parent is searched for the robot, so a tagged part nested deeper costs it no
    // health.
    if (Transform* parent = hitObject.transform().parent()) {
      if (auto* robot = parent->gameObject().getComponent<Robot_Destroy>())
        robot->Robot_health -= static_cast<float>(robot->sniperrifle_damage);
    }
  }
  const Quaternion rot = Quaternion::fromToRotation(Vector3::up(), hit->normal);
  if (hit->transform) {
    if (auto* body = hit->transform->gameObject().getComponent<Rigidbody>())
      body->addForceAtPosition(direction * 800.0f, hit->point);
  }
  // Static friction 0.2 marks metal.
  if (hit->collider->sharedMaterial().staticFriction == 0.2f) {
    if (metalHit) {
      // The small lift along the normal keeps the mark from lying in the same plane as the
      // surface, where the two would flicker.
      GameObject& mark = instantiateTemplate(world, *metalHit, hit->point + hit->normal * 0.001f, rot);
      if (hit->transform) mark.transform().setParent(hit->transform, true);
    }
    if (metalSparks) instantiateTemplate(world, *metalSparks, hit->point + hit->normal * 0.01f, rot);
  }
}

}  // namespace quench::game
