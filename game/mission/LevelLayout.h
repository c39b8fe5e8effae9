#pragma once
// The mission scene's fixed layout, shared by the controller and the fire: child
// level - 1 of `Levels` is the current level's object, its child 0 the fire group, and that
// group's child 0 the fire effect. Also the show/hide of objects named by fields.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/state/GameConstants.h"

namespace quench::game {

// Shows or hides the object a field names; an empty field does nothing.
inline void setActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

inline Transform* currentLevel(const Ref<Transform>& Levels) {
  return Levels ? Levels->child(GameConstants::currentLevelRow().level - 1) : nullptr;
}
inline Transform* fireGroup(const Ref<Transform>& Levels) {
  Transform* level = currentLevel(Levels);
  return level ? level->child(0) : nullptr;
}
inline Transform* fireEffect(const Ref<Transform>& Levels) {
  Transform* group = fireGroup(Levels);
  return group ? group->child(0) : nullptr;
}

}  // namespace quench::game
