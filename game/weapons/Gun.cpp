/*
 * Fires on the mission's shoot event and lets the per-frame update do the timing: the wait between
 * shots, the reload, the muzzle light and the clip for the current mode. The two halves meet in a
 * few counters, which a shot sets to 0 and update() counts up again. svumode selects the clip and
 * also decides whether a shot is allowed.
 */
#include "game/weapons/Gun.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/mission/GamePlayScript.h"
#include "game/weapons/WeaponRules.h"

namespace quench::game {

QUENCH_COMPONENT(Gun) {
  type.field("camera1", &Gun::camera1);
  type.field("metalHit", &Gun::metalHit);
  type.field("MetalSparks", &Gun::MetalSparks);
  type.field("MuzzleFlash", &Gun::MuzzleFlash);
  type.field("Light", &Gun::Light);
  type.field("RateOfSpeed", &Gun::RateOfSpeed).unit("s");
  type.field("curAmmo", &Gun::curAmmo);
  type.field("maxAmmo", &Gun::maxAmmo);
  type.field("inventoryAmmo", &Gun::inventoryAmmo);
  type.field("Shoot", &Gun::Shoot);
  type.field("Reloaded", &Gun::Reloaded);
  type.field("Accuracy", &Gun::Accuracy);
  type.field("svumode", &Gun::svumode).range(0, 4);
  type.field("_Idle", &Gun::_Idle);
  type.field("_Reload", &Gun::_Reload);
  type.field("_Shoot", &Gun::_Shoot);
  type.field("_AimOn", &Gun::_AimOn);
  type.field("_AimOff", &Gun::_AimOff);
  type.field("_AimShoot", &Gun::_AimShoot);
  type.field("_AimIdle", &Gun::_AimIdle);
  type.field("shootNow", &Gun::shootNow);
  type.field("aim", &Gun::aim);
  type.field("damage", &Gun::damage);
  type.method("shootGun", &Gun::shootGun);
  type.method("StopMuzzleFlash", &Gun::StopMuzzleFlash);
  type.method("Reload", &Gun::Reload);
  type.method("shootPointer", &Gun::shootPointer);
}

void Gun::awake() { subscribe(GamePlayScript::OnSHoot, &Gun::shootGun); }

// Switches the muzzle effect off, so a gun put away in the middle of a shot does not come back
// with it showing.
void Gun::onEnable() { setMuzzleFlash(MuzzleFlash, false); }

void Gun::StopMuzzleFlash(bool /*f*/) { setMuzzleFlash(MuzzleFlash, false); }

void Gun::Reload() { refillMagazine(curAmmo, maxAmmo, inventoryAmmo); }

void Gun::update() {
  // Names are looked up again each frame, so a clip swapped while the game runs takes effect;
  // shootGun() uses the names stored here.
  _idle_ = clipName(_Idle);
  _reload_ = clipName(_Reload);
  _shoot_ = clipName(_Shoot);
  _aimon_ = clipName(_AimOn);
  _aimidle_ = clipName(_AimIdle);
  _aimoff_ = clipName(_AimOff);
  _aimshoot_ = clipName(_AimShoot);

  Animation* anim = gameObject().getComponent<Animation>();
  const float dt = world().time().deltaTime;
  if (anim) {
    if (svumode == 0) anim->crossFade(_idle_);
    if (svumode == 3) {
      anim->crossFade(_aimidle_);
    } else if (svumode == 2) {
      // Modes 2 and 1 last for one pass: each starts its clip and moves straight on, to idle (0)
      // or aim idle (3), so the clip is not restarted next frame.
      anim->play(_aimoff_);
      svumode = 0;
    } else if (svumode == 1) {
      anim->play(_aimon_);
      svumode = 3;
      anim->crossFade(_aimidle_);
    }
    if (svumode == 4) {
      anim->crossFade(_reload_);
      // Reload time builds up in mode 4 and nowhere else.
      svureload += dt;
    }
  }
  const bool hasReload = anim && _Reload;
  if (hasReload) {
    // The magazine is filled when the time spent reaches the clip's length, not when the reload
    // begins. Resetting the counter makes the next reload run its full length.
    if (svureload >= anim->clipLength(_reload_)) {
      Reload();
      svumode = 0;
      svureload = 0;
    }
  } else if (!reportedMissingReload_) {
    // The flag keeps this per-frame check down to one error line per gun.
    reportedMissingReload_ = true;
    Log::error("Gun on \"" + gameObject().name() +
               "\" has no reload clip on an Animation component of its own object; it will not refill by "
               "animation. Add the clip to the object's Animation and set _Reload.");
  }

  // Counting stops once the counter has passed RateOfSpeed. The <= matters: shootGun() asks for
  // strictly more, so a counter stopped at exactly 0.5 would block the gun for good.
  if (_rateofSpeed <= RateOfSpeed) _rateofSpeed += dt;

  if (::quench::Light* light = Light.get()) {
    // timeout starts at 0.2, past the limit, so the light stays dark until a shot sets it to 0 and
    // gives about 0.1 s of light.
    if (timeout < 0.1f) {
      timeout += dt;
      light->range = 15;
    } else {
      light->range = 0;
    }
  }
}

void Gun::shootGun(bool /*flag*/) {
  // A shot needs a round, a finished wait and an idle or aim-idle gun; a refused one also turns
  // the muzzle effect off. The test on curAmmo keeps the count from going below 0.
  if (!(curAmmo > 0 && _rateofSpeed > RateOfSpeed && (svumode == 0 || svumode == 3))) {
    setMuzzleFlash(MuzzleFlash, false);
    return;
  }
  timeout = 0;
  if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(Shoot);
  if (auto* anim = gameObject().getComponent<Animation>()) anim->play(aim ? _aimshoot_ : _shoot_);
  _rateofSpeed = 0;
  curAmmo -= 1;
  setMuzzleFlash(MuzzleFlash, true);
  if (Transform* cam = camera1.get()) fireHitScan(world(), *cam, Accuracy, metalHit, MetalSparks);
}

}  // namespace quench::game
