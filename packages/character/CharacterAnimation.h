#pragma once
#include <string_view>

#include "engine/math/Vector3.h"

namespace quench {
class Animator;
class GameObject;
}  // namespace quench

namespace quench::character {

// How the kit's controllers talk to a character's Animator, which is optional: a parameter the
// animator does not have is skipped quietly, since a scene's animator need not drive every
// state the kit knows of ("Speed", "Attack", "Hit", the "fall" state).
class CharacterAnimation {
 public:
  CharacterAnimation() = delete;

  // The enabled Animator on the character's object or below it; null if none.
  static Animator* find(const GameObject& character);
  static void setTrigger(const GameObject& character, std::string_view name);
  static void setFloat(const GameObject& character, std::string_view name, float value);
  // The character goes limp: the Animator's "fall" state when it has one, else a LimpFall
  // that tips the object over with its head toward `direction` (zero: backward).
  static void fall(GameObject& character, Vector3 direction);
};

}  // namespace quench::character
