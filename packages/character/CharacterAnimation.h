#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace quench {
class Animator;
class GameObject;
}  // namespace quench

namespace quench::character {

// How the kit's controllers talk to a character's Animator, which is optional: a parameter the
// animator does not have is skipped quietly, since a scene's animator need not drive every
// state the kit knows of ("Speed", "Attack", "Hit", the "fall" state).
//
// Each controller keeps one of these: it remembers the animator it found, and looks again only
// when that one is gone, disabled or inactive, or when objects changed parents (an animator may
// have come or gone below the character). Parameters are set by identifier
// (Animator::stringToHash), worked out once.
class CharacterAnimation {
 public:
  // The animator parameters the kit drives, by identifier.
  static const int kSpeedId;
  static const int kHitId;
  static const int kAttackId;

  // The enabled Animator on the character's object or below it; null if none.
  Animator* find(const GameObject& character);
  void setTrigger(const GameObject& character, int parameterId);
  void setFloat(const GameObject& character, int parameterId, float value);
  // The character goes limp: the Animator's "fall" state when it has one, else a LimpFall
  // that tips the object over with its head toward `direction` (zero: backward).
  void fall(GameObject& character, Vector3 direction);

 private:
  Ref<Animator> animator_;
  uint64_t foundAtHierarchy_ = 0;
};

}  // namespace quench::character
