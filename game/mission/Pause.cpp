/*
 * Hands customSkin over afresh in each GUI pass, so a changed field needs no extra call.
 */
#include "game/mission/Pause.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/gui/Gui.h"

namespace quench::game {

QUENCH_COMPONENT(Pause) { type.field("customSkin", &Pause::customSkin); }

void Pause::onGUI() {
  // Does nothing while the world has no Gui.
  if (Gui* gui = Gui::of(world())) gui->setSkin(customSkin);
}

}  // namespace quench::game
