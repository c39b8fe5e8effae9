/*
 * Turns parameterless calls into boolean animator flags through setFlag, which does nothing when
 * the object has no animator. The hose pair also switches the hose object, whether or not an
 * animator was there.
 */
#include "game/firefighting/PlayerAnimationController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace quench::game {

QUENCH_COMPONENT(PlayerAnimationController) {
  type.field("hose", &PlayerAnimationController::hose);
  // The quoted names are what callers outside C++ use, so renaming a method need not change its
  // string, while changing the string breaks bindings to it.
  type.method("PlayPipeAnimation", &PlayerAnimationController::PlayPipeAnimation);
  type.method("FireBulletPressed", &PlayerAnimationController::FireBulletPressed);
  type.method("FireBulletReleased", &PlayerAnimationController::FireBulletReleased);
  type.method("EnableHose", &PlayerAnimationController::EnableHose);
  type.method("DisableHose", &PlayerAnimationController::DisableHose);
}

void PlayerAnimationController::setFlag(const char* name, bool value) {
  // Looked up at each call: the model may gain or lose its animator.
  if (Animator* animator = gameObject().getComponent<Animator>()) animator->setBool(name, value);
}

// Sets the flag and leaves it set; the fire and water flags have a counterpart that clears them.
void PlayerAnimationController::PlayPipeAnimation() { setFlag("Pipe", true); }
void PlayerAnimationController::FireBulletPressed() { setFlag("Fire", true); }
void PlayerAnimationController::FireBulletReleased() { setFlag("Fire", false); }

void PlayerAnimationController::EnableHose() {
  setFlag("Water", true);
  if (GameObject* h = hose.get()) h->setActive(true);
}

// Mirrors EnableHose; an empty hose reference skips the object but the flag still changes.
void PlayerAnimationController::DisableHose() {
  setFlag("Water", false);
  if (GameObject* h = hose.get()) h->setActive(false);
}

}  // namespace quench::game
