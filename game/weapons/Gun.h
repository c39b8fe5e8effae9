#pragma once
// The player's hit-scan handgun: one ray per shot from the camera with a small spread, clip
// animations by mode, ammunition, a muzzle effect and a muzzle light.
#include <string>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/scene/Prefab.h"

namespace quench::game {

class Gun : public Behaviour {
 public:
  Ref<Transform> camera1;
  AssetRef<Prefab> metalHit;
  AssetRef<Prefab> MetalSparks;
  Ref<Transform> MuzzleFlash;
  Ref<::quench::Light> Light;
  float RateOfSpeed = 0.5f;  ///< (s) least time between shots
  int curAmmo = 0;
  int maxAmmo = 12;
  int inventoryAmmo = 24;
  AssetRef<AudioClip> Shoot;
  AssetRef<AudioClip> Reloaded;  ///< not played by any operation
  float Accuracy = 0.01f;
  int svumode = 0;  ///< 0 idle, 1 aim on, 2 aim off, 3 aim idle, 4 reloading
  AssetRef<AnimationClip> _Idle, _Reload, _Shoot, _AimOn, _AimOff, _AimShoot, _AimIdle;
  bool shootNow = false;
  bool aim = false;
  int damage = 0;  ///< not read: a hit removes the robot's own sniperrifle_damage

  void awake() override;
  void onEnable() override;
  void update() override;

  void shootGun(bool flag);
  void StopMuzzleFlash(bool f);
  void Reload();
  void shootPointer(bool flag) { shootNow = flag; }

  float rateCounter() const { return _rateofSpeed; }

 private:
  float _rateofSpeed = 0;
  float timeout = 0.2f;
  float svureload = 0;
  std::string _idle_, _reload_, _shoot_, _aimon_, _aimoff_, _aimshoot_, _aimidle_;
  bool reportedMissingReload_ = false;
};

}  // namespace quench::game
