/*
 * Runs the rifle as a small state machine in update: svumode selects the step, svureload and
 * svuAim add up frame time, and a step takes effect once its counter reaches the length of its
 * clip. The fire event only stores a flag through shootPointer; update acts on it last, after the
 * mode, the rate counter and the muzzle light have been brought up to date. Aim and AimOff both go
 * through setLook, which changes the camera and the two MouseLooks together.
 */
#include "game/weapons/SnaiperRifle.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/mission/GamePlayScript.h"
#include "game/weapons/SnaiperRifle_AimControl.h"
#include "game/weapons/WeaponRules.h"
#include "packages/look/MouseLook.h"

namespace quench::game {

QUENCH_COMPONENT(SnaiperRifle) {
  type.field("camera1", &SnaiperRifle::camera1);
  type.field("metalHit", &SnaiperRifle::metalHit);
  type.field("MetalSparks", &SnaiperRifle::MetalSparks);
  type.field("MuzzleFlash", &SnaiperRifle::MuzzleFlash);
  type.field("Light", &SnaiperRifle::Light);
  type.field("RateOfSpeed", &SnaiperRifle::RateOfSpeed).unit("s");
  type.field("curAmmo", &SnaiperRifle::curAmmo);
  type.field("maxAmmo", &SnaiperRifle::maxAmmo);
  type.field("inventoryAmmo", &SnaiperRifle::inventoryAmmo);
  type.field("aim", &SnaiperRifle::aim);
  type.field("Accuracy", &SnaiperRifle::Accuracy);
  type.field("Shoot", &SnaiperRifle::Shoot);
  type.field("Reloaded", &SnaiperRifle::Reloaded);
  type.field("svumode", &SnaiperRifle::svumode).range(0, 6);
  type.field("blaster", &SnaiperRifle::blaster);
  type.field("shootNow", &SnaiperRifle::shootNow);
  type.field("_Idle", &SnaiperRifle::_Idle);
  type.field("_Reload", &SnaiperRifle::_Reload);
  type.field("_Shoot", &SnaiperRifle::_Shoot);
  type.field("_AimOn", &SnaiperRifle::_AimOn);
  type.field("_AimOff", &SnaiperRifle::_AimOff);
  type.field("damage", &SnaiperRifle::damage);
  type.method("shootPointer", &SnaiperRifle::shootPointer);
  type.method("shootRifle", &SnaiperRifle::shootRifle);
  type.method("Aim", &SnaiperRifle::Aim);
  type.method("AimOff", &SnaiperRifle::AimOff);
  type.method("Reload", &SnaiperRifle::Reload);
  type.method("StopMuzzleFlash", &SnaiperRifle::StopMuzzleFlash);
}

void SnaiperRifle::awake() { subscribe(GamePlayScript::OnSHoot, &SnaiperRifle::shootPointer); }

void SnaiperRifle::StopMuzzleFlash() { setMuzzleFlash(MuzzleFlash, false); }

// Moves rounds at once, without a clip. Update calls it when the reload clip has run its time, and
// the HUD calls it directly.
void SnaiperRifle::Reload() { refillMagazine(curAmmo, maxAmmo, inventoryAmmo); }

bool SnaiperRifle::clipPlayedOut(Animation* anim, float counter, const AssetRef<AnimationClip>& clip,
                                 const std::string& name) {
  if (anim && clip) return counter >= anim->clipLength(name);
  // This is reached in every frame while a clip is missing, so the flag holds the log to one line.
  if (!reportedMissingClip_) {
    reportedMissingClip_ = true;
    Log::error("SnaiperRifle on \"" + gameObject().name() +
               "\" lacks its reload, scope-raise or scope-lower clip (or the Animation that holds them); those "
               "steps never finish. Add the clips to the object's Animation and set _Reload, _AimOn and _AimOff.");
  }
  return false;
}

void SnaiperRifle::update() {
  // Names are read again each frame, so a clip exchanged at run time is picked up; shootRifle
  // later plays by the _shoot_ name stored here.
  _ON_ = clipName(_AimOn);
  _OFF_ = clipName(_AimOff);
  _idle_ = clipName(_Idle);
  _reload_ = clipName(_Reload);
  _shoot_ = clipName(_Shoot);

  Animation* anim = gameObject().getComponent<Animation>();
  const float dt = world().time().deltaTime;
  if (svumode == 0 && anim) anim->crossFade(_idle_);
  // Reloading forces the scope down and the model back from its first frame, while the rounds
  // arrive only when the clip's time is up.
  if (svumode == 4) {
    if (GameObject* model = blaster.get()) model->setActive(true);
    if (anim) anim->crossFade(_reload_);
    svureload += dt;
    AimOff();
  }
  // Reload runs before the mode returns to 0, so a held fire control can already shoot in this
  // same frame with the refilled magazine.
  if (clipPlayedOut(anim, svureload, _Reload, _reload_)) {
    Reload();
    svumode = 0;
    svureload = 0;
  } else if (svumode == 5) {
    if (anim) anim->play(_ON_);
    svuAim += dt;
  }
  // The zoom and the hiding of the model wait for the end of the raise clip; until then aim stays
  // false. The mode remains 5 afterwards, in which shootRifle still fires.
  if (clipPlayedOut(anim, svuAim, _AimOn, _ON_)) {
    Aim();
    svuAim = 0;
    if (GameObject* model = blaster.get()) model->setActive(false);
  }
  if (svumode == 6) {
    if (anim) anim->play(_OFF_);
    svuAim += dt;
  }
  if (clipPlayedOut(anim, svuAim, _AimOff, _OFF_)) {
    AimOff();
    svumode = 0;
    svuAim = 0;
    if (GameObject* model = blaster.get()) model->setActive(true);
  }

  // The counter stops growing once it is past RateOfSpeed, and a shot needs it strictly greater.
  // With 0.5 and frames of 0.25 s it reads 0.25, 0.5, 0.75, so the third frame after a shot can
  // fire again.
  if (_rateofSpeed <= RateOfSpeed) _rateofSpeed += dt;

  // timeout starts at 0.2, so the light stays dark until a shot sets it to 0. With frames of 0.04
  // s it then passes 0.04, 0.08 and 0.12, giving three lit frames, the first one after the shot's
  // own frame.
  if (::quench::Light* light = Light.get()) {
    // No muzzle light while scoped: it would glare inside the scope picture.
    if (!aim && timeout < 0.1f) {
      timeout += dt;
      light->range = 15;
    } else {
      light->range = 0;
    }
  }

  if (shootNow) {
    shootRifle();
  } else {
    StopMuzzleFlash();
  }

  // Comes after the mode steps so that the scope picture changes in the same frame as the zoom.
  if (auto* overlay = gameObject().getComponent<SnaiperRifle_AimControl>()) overlay->setEnabled(aim);
}

void SnaiperRifle::shootRifle() {
  // Held fire lands here between shots too, so the flash is told to stop in the frame after each
  // shot.
  if (!(curAmmo > 0 && svumode != 6 && svumode != 4 && _rateofSpeed > RateOfSpeed)) {
    setMuzzleFlash(MuzzleFlash, false);
    return;
  }
  timeout = 0;
  _rateofSpeed = 0;
  curAmmo -= 1;
  // Only a clip the source itself plays silences a shot; one-shots may overlap.
  if (auto* source = gameObject().getComponent<AudioSource>(); source && !source->isPlaying())
    source->playOneShot(Shoot);
  if (auto* anim = gameObject().getComponent<Animation>()) anim->play(_shoot_);
  if (!aim) setMuzzleFlash(MuzzleFlash, true);
  // Without a camera the round is still spent and the clip still plays, but no ray is cast.
  if (Transform* cam = camera1.get()) fireHitScan(world(), *cam, Accuracy, metalHit, MetalSparks);
}

void SnaiperRifle::setLook(float fieldOfView, float depth, float cameraSpeed, float playerSpeedX) {
  Transform* cam = camera1.get();
  Camera* camera = cam ? cam->gameObject().getComponent<Camera>() : nullptr;
  auto* cameraLook = cam ? cam->gameObject().getComponent<look::MouseLook>() : nullptr;
  GameObject* player = world().findWithTag("Player");
  auto* playerLook = player ? player->getComponent<look::MouseLook>() : nullptr;
  // Each part is set on its own, so one missing component does not keep the others from changing.
  if (camera) {
    camera->fieldOfView = fieldOfView;
    camera->depth = depth;
  }
  if (cameraLook) {
    cameraLook->sensitivityX = cameraSpeed;
    cameraLook->sensitivityY = cameraSpeed;
  }
  if (playerLook) playerLook->sensitivityX = playerSpeedX;
  if ((!camera || !cameraLook || !playerLook) && !reportedMissingLook_) {
    reportedMissingLook_ = true;
    Log::error("SnaiperRifle on \"" + gameObject().name() +
               "\": the scope needs a Camera and a MouseLook on camera1 and a MouseLook on the object tagged "
               "\"Player\"; the missing ones are left as they are.");
  }
}

void SnaiperRifle::Aim() {
  aim = true;
  setLook(kScopedFieldOfView, 2, 3, 3);
}

void SnaiperRifle::AimOff() {
  aim = false;
  // 10 and 15 equal ScopeView's default open speeds, which is what brings the rig back to its own
  // speed; change them together.
  setLook(kOpenFieldOfView, 0, 10, 15);
}

}  // namespace quench::game
