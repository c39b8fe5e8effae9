/*
 * Keeps a rocket copy attached to the launcher and releases it on the mission's shoot event. The
 * loaded rocket is not held in a field: loadedRocket() looks it up among the children, so
 * attaching and detaching is what marks the launcher as loaded or empty. A follow-up rocket comes
 * either at once, from Shot() while ammunition is left, or from the timed reload that update()
 * runs in mode 4.
 */
#include "game/weapons/RocketLauncher.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/SceneBuilder.h"
#include "game/mission/GamePlayScript.h"
#include "game/weapons/Rocket.h"
#include "game/weapons/WeaponRules.h"

namespace quench::game {

QUENCH_COMPONENT(RocketLauncher) {
  type.field("_RocketLauncher", &RocketLauncher::_RocketLauncher);
  type.field("RocketRespawn", &RocketLauncher::RocketRespawn);
  type.field("rocket", &RocketLauncher::rocket);
  type.field("rpgmode", &RocketLauncher::rpgmode);
  type.field("Shoot", &RocketLauncher::Shoot);
  type.field("Reloaded", &RocketLauncher::Reloaded);
  type.field("CanShoot", &RocketLauncher::CanShoot);
  type.field("camera1", &RocketLauncher::camera1);
  type.field("RateOfSpeed", &RocketLauncher::RateOfSpeed).unit("s");
  type.field("curAmmo", &RocketLauncher::curAmmo);
  type.field("maxAmmo", &RocketLauncher::maxAmmo);
  type.field("inventoryAmmo", &RocketLauncher::inventoryAmmo);
  type.field("_Idle", &RocketLauncher::_Idle);
  type.field("_Reload", &RocketLauncher::_Reload);
  type.field("_Shoot", &RocketLauncher::_Shoot);
  type.method("Shot", &RocketLauncher::Shot);
  type.method("Reload_", &RocketLauncher::Reload_);
  type.method("Reload", &RocketLauncher::Reload);
}

void RocketLauncher::awake() { subscribe(GamePlayScript::OnSHoot, &RocketLauncher::Shot); }

// The first rocket is loaded whatever curAmmo says.
void RocketLauncher::start() { loadRocket(); }

void RocketLauncher::loadRocket() {
  if (!rocket) {
    Log::error("RocketLauncher on \"" + gameObject().name() + "\" has no rocket template; set its rocket field.");
    return;
  }
  // Without a respawn point the rocket appears at the launcher's own position and rotation.
  const Transform* at = RocketRespawn ? RocketRespawn.get() : &transform();
  GameObject& copy = instantiateTemplate(world(), *rocket, at->position(), at->rotation());
  copy.transform().setParent(_RocketLauncher.get(), true);
}

// Searches the children of this object's transform, so a rocket must hang there under the name
// kLoadedName to count as loaded. One already marked for destruction is passed over, as it can no
// longer be launched.
GameObject* RocketLauncher::loadedRocket() const {
  for (Transform* child : transform().children())
    if (child->gameObject().name() == kLoadedName && !child->gameObject().isBeingDestroyed()) return &child->gameObject();
  return nullptr;
}

// True once counter has gone past the reload clip's length. Without an Animation or a clip there
// is no length to compare with, so it answers false and logs the reason once. update() asks on
// each frame, so that line appears even if no reload was begun.
bool RocketLauncher::reloadPlayedOut(float counter) {
  Animation* anim = gameObject().getComponent<Animation>();
  if (anim && _Reload) return counter > anim->clipLength(_reload_);
  if (!reportedMissingReload_) {
    reportedMissingReload_ = true;
    Log::error("RocketLauncher on \"" + gameObject().name() +
               "\" has no reload clip on an Animation of its own object; a timed reload never ends. Add the clip "
               "and set _Reload.");
  }
  return false;
}

void RocketLauncher::update() {
  _idle_ = clipName(_Idle);
  _reload_ = clipName(_Reload);
  _shoot_ = clipName(_Shoot);

  const float dt = world().time().deltaTime;
  // Counts up until just past RateOfSpeed and then rests; Shot() sets it back to 0.
  if (_rateofSpeed <= RateOfSpeed) _rateofSpeed += dt;
  if (rpgmode == 0)
    if (auto* anim = gameObject().getComponent<Animation>()) anim->crossFade(_idle_);
  // The reload clip is not played: its length only times the reload.
  if (rpgmode == 4) rpgreload1 += dt;
  if (reloadPlayedOut(rpgreload1)) {
    // Mode and counter are both cleared, so the reload completes once and the next one is timed
    // from 0. With a clip of 2 s this happens in the first frame where the counter exceeds 2.
    rpgmode = 0;
    rpgreload1 = 0;
    loadRocket();
    Reload();
  }
}

void RocketLauncher::Shot(bool f) {
  if (!f) return;
  // With nothing loaded there is nothing to launch: no sound, no rocket, no count.
  GameObject* loaded = loadedRocket();
  if (!loaded) return;
  if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(Shoot);
  if (auto* anim = gameObject().getComponent<Animation>()) anim->play(_shoot_);
  // Activate is what makes Rocket::update() start flying; until then the rocket just rides along.
  if (auto* r = loaded->getComponent<Rocket>()) r->Activate = true;
  // Detaching lets the rocket fly free of the launcher's movement. It must also come before
  // Reload_(), so that the next lookup finds the new copy and not the one in flight.
  loaded->transform().setParent(nullptr, true);
  // The count drops before Reload_() reads it: from 2 it falls to 1 and another rocket is loaded,
  // from 1 it falls to 0 and the launcher stays empty.
  curAmmo -= 1;
  Reload_();
  _rateofSpeed = 0;
  Log::info("rocket");
}

// Puts the next rocket on without touching the counts; Reload() is the one that deals with the
// magazine and the inventory.
void RocketLauncher::Reload_() {
  if (curAmmo > 0) loadRocket();
}

void RocketLauncher::Reload() { refillMagazine(curAmmo, maxAmmo, inventoryAmmo); }

}  // namespace quench::game
