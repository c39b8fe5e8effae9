#pragma once
// The player's scoped automatic rifle: hit-scan shots like the gun for as long as the fire
// control is held, and a scope that zooms the camera, slows the look, hides the rifle model
// and paints the scope picture (SnaiperRifle_AimControl). Raising, lowering and reloading are
// timed by the rifle's own clips through svumode.
#include <string>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/scene/Prefab.h"

namespace quench {
class Animation;
}

namespace quench::game {

class SnaiperRifle : public Behaviour {
 public:
  // The camera object: shots start here; it carries the Camera and a MouseLook.
  Ref<Transform> camera1;
  AssetRef<Prefab> metalHit;
  AssetRef<Prefab> MetalSparks;
  Ref<Transform> MuzzleFlash;
  Ref<::quench::Light> Light;
  float RateOfSpeed = 0.5f;  ///< (s) least time between shots
  int curAmmo = 0;
  int maxAmmo = 12;
  int inventoryAmmo = 24;
  bool aim = false;  ///< true while the scope is up
  float Accuracy = 0.01f;
  AssetRef<AudioClip> Shoot;
  AssetRef<AudioClip> Reloaded;  ///< not played by any operation
  int svumode = 0;  ///< 0 idle, 4 reloading, 5 raising the scope, 6 lowering it
  // The rifle model shown while the scope is down.
  Ref<GameObject> blaster;
  bool shootNow = false;  ///< the fire control's last flag: fire while true
  AssetRef<AnimationClip> _Idle, _Reload, _Shoot, _AimOn, _AimOff;
  int damage = 0;  ///< not read: a hit removes the robot's own sniperrifle_damage

  // (degrees) the camera's field of view with the scope up and down.
  static constexpr float kScopedFieldOfView = 30;
  static constexpr float kOpenFieldOfView = 60;

  void awake() override;
  void update() override;

  void shootPointer(bool flag) { shootNow = flag; }
  void shootRifle();
  void Aim();
  void AimOff();
  void Reload();
  void StopMuzzleFlash();

  float rateCounter() const { return _rateofSpeed; }
  float reloadCounter() const { return svureload; }
  float aimCounter() const { return svuAim; }

 private:
  // counter >= the length of the clip named `name` on this object's Animation. False (with one
  // error line for the rifle's life) when that clip is not set up, so a missing clip never
  // passes for a finished one.
  bool clipPlayedOut(Animation* anim, float counter, const AssetRef<AnimationClip>& clip, const std::string& name);
  void setLook(float fieldOfView, float depth, float cameraSpeed, float playerSpeedX);

  float _rateofSpeed = 0;
  float timeout = 0.2f;
  float svureload = 0;
  float svuAim = 0;
  std::string _idle_, _reload_, _shoot_, _ON_, _OFF_;
  bool reportedMissingClip_ = false;
  bool reportedMissingLook_ = false;
};

}  // namespace quench::game
