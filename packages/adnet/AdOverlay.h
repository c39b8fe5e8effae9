#pragma once
// Draws the ad that covers the window (AdSimulator::showing) over everything else, with a
// close control that appears once the ad may be closed and a tap anywhere else that "leaves
// the application" as a tapped ad would. Add it to the world after the UI and GUI systems.
#include "engine/core/Subsystem.h"
#include "engine/math/Rect.h"

namespace quench::adnet {

class AdOverlay final : public Subsystem {
 public:
  void lateStep(World& world, float dt) override;
  void render(World& world) override;

  // (px, origin top-left) where the close control is drawn and taken on a screen of `size`.
  static Rect closeRect(Vector2 size);
};

}  // namespace quench::adnet
