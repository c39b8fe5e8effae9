#include "game/utilities/resetPositionAfterAnimation.h"

#include "engine/core/TypeBuilder.h"

namespace quench::game {

QUENCH_COMPONENT(resetPositionAfterAnimation) {
  type.field("orignal", &resetPositionAfterAnimation::orignal);
  type.field("target", &resetPositionAfterAnimation::target);
  type.field("delay", &resetPositionAfterAnimation::delay).unit("s");
}

void resetPositionAfterAnimation::onEnable() { startRoutine(resetLater()); }

Routine resetPositionAfterAnimation::resetLater() {
  // A wait of 0 s still ends in the next frame, never in this one.
  co_await waitForSeconds(delay);
  if (!target || !orignal) co_return;
  target->setPosition(orignal->position());
  target->setEulerAngles(orignal->eulerAngles());
}

}  // namespace quench::game
