/*
 * Multiplies a graphic's own colour by the current tint of a button while one is set, and
 * otherwise uses the colour unchanged.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"

namespace quench {

QUENCH_COMPONENT(Graphic) {
  type.field("color", &Graphic::color);
  type.field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::drawColor() const {
  const Button* b = tintSource_.get();
  return b ? color * b->currentTint() : color;
}

void Graphic::setTintSource(Button* button) { tintSource_ = button; }

}  // namespace quench
