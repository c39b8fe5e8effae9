/*
 * Disables the canvas on the tagged object, and does nothing if the object or its canvas is
 * absent.
 */
#include "game/objectives/ObjectiveScan.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace quench::game {

void hidePlayerUI(const World& world) {
  if (GameObject* ui = world.findWithTag("PlayerUI"))
    if (Canvas* canvas = ui->getComponent<Canvas>()) canvas->setEnabled(false);
}

}  // namespace quench::game
