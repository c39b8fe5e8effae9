#include "packages/character/CharacterAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "packages/character/LimpFall.h"

namespace quench::character {

namespace {
constexpr std::string_view kFallState = "fall";
}  // namespace

Animator* CharacterAnimation::find(const GameObject& character) {
  for (Animator* a : character.getComponentsInChildren<Animator>())
    if (a->isActiveAndEnabled()) return a;
  return nullptr;
}

void CharacterAnimation::setTrigger(const GameObject& character, std::string_view name) {
  if (Animator* a = find(character); a && a->hasParameter(name)) a->setTrigger(name);
}

void CharacterAnimation::setFloat(const GameObject& character, std::string_view name, float value) {
  if (Animator* a = find(character); a && a->hasParameter(name)) a->setFloat(name, value);
}

void CharacterAnimation::fall(GameObject& character, Vector3 direction) {
  if (Animator* a = find(character); a && a->hasState(kFallState)) {
    a->play(kFallState);
    return;
  }
  LimpFall* limp = character.getComponent<LimpFall>();
  if (!limp) limp = &character.addComponent<LimpFall>();
  limp->direction = direction;
  limp->setEnabled(true);
}

}  // namespace quench::character
