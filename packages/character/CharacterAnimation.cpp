/*
 * Sends triggers, floats and the death fall to a character's Animator. setTrigger, setFloat and
 * fall go through find(), which keeps its last result so that per-frame calls need not search the
 * hierarchy. A fall without a usable "fall" state is handed to a LimpFall on the character itself.
 */
#include "packages/character/CharacterAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "packages/character/LimpFall.h"

namespace quench::character {

namespace {
constexpr std::string_view kFallState = "fall";
}  // namespace

const int CharacterAnimation::kSpeedId = Animator::stringToHash("Speed");
const int CharacterAnimation::kHitId = Animator::stringToHash("Hit");
const int CharacterAnimation::kAttackId = Animator::stringToHash("Attack");

Animator* CharacterAnimation::find(const GameObject& character) {
  const uint64_t hierarchy = character.world().hierarchyChangeCount();
  if (Animator* kept = animator_.get(); kept && kept->isActiveAndEnabled() && foundAtHierarchy_ == hierarchy)
    return kept;
  // Cleared before the search, so a failed one keeps no stale animator; with none kept, the next
  // call searches again.
  animator_ = nullptr;
  foundAtHierarchy_ = hierarchy;
  for (Animator* a : character.getComponentsInChildren<Animator>())
    if (a->isActiveAndEnabled()) {
      animator_ = a;
      return a;
    }
  return nullptr;
}

void CharacterAnimation::setTrigger(const GameObject& character, int parameterId) {
  if (Animator* a = find(character); a && a->hasParameter(parameterId)) a->setTrigger(parameterId);
}

void CharacterAnimation::setFloat(const GameObject& character, int parameterId, float value) {
  if (Animator* a = find(character); a && a->hasParameter(parameterId)) a->setFloat(parameterId, value);
}

void CharacterAnimation::fall(GameObject& character, Vector3 direction) {
  if (Animator* a = find(character); a && a->hasState(kFallState)) {
    a->play(kFallState);
    // Leaves here so that LimpFall does not rotate the object while the state plays.
    return;
  }
  LimpFall* limp = character.getComponent<LimpFall>();
  if (!limp) limp = &character.addComponent<LimpFall>();
  // LimpFall reads the direction in its start(), so it must be set before that runs.
  limp->direction = direction;
  limp->setEnabled(true);
}

}  // namespace quench::character
