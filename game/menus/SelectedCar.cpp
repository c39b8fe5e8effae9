/*
 * Reads the saved index once, on awake, and swaps the material of the renderer on the same object.
 * Without a renderer it does nothing.
 */
#include "game/menus/SelectedCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/state/SavedProgress.h"

namespace quench::game {

QUENCH_COMPONENT(SelectedCar) { type.field("mats", &SelectedCar::mats); }

void SelectedCar::awake() {
  index = world().settings().getInt(keys::SelectedCar, 0);
  render = gameObject().getComponent<MeshRenderer>();
  if (!render) return;
  // With three materials the valid values are 0 to 2. A missing key reads as 0 and picks the first
  // one, while an empty list ends up here for any value.
  if (index < 0 || index >= static_cast<int>(mats.size())) {
    // Nothing writes the key; a hand-edited save must not crash the screen.
    Log::error("SelectedCar on \"" + gameObject().name() + "\": saved \"SelectedCar\" " + std::to_string(index) +
               " has no material (there are " + std::to_string(mats.size()) + "); keeping the model's own.");
    return;
  }
  render->material = mats[static_cast<size_t>(index)];
}

}  // namespace quench::game
