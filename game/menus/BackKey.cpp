#include "game/menus/BackKey.h"

#include "engine/core/Input.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench::game {

QUENCH_COMPONENT(BackKey) { type.field("button", &BackKey::button); }

void BackKey::update() {
  const Input& in = world().input();
  if (!in.getKeyDown(quench::Key::Escape) && !in.getButtonDown("Cancel")) return;
  // A button that is hidden or not interactable ignores it, as it ignores a finger.
  if (Button* b = button.get()) b->click();
}

}  // namespace quench::game
