#include "game/weapons/SnaiperRifle_AimControl.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"

namespace quench::game {

QUENCH_COMPONENT(SnaiperRifle_AimControl) {
  type.field("CrossFire", &SnaiperRifle_AimControl::CrossFire);
  type.field("CrossFireBlack", &SnaiperRifle_AimControl::CrossFireBlack);
}

std::array<Rect, 3> SnaiperRifle_AimControl::layout(int width, int height) {
  const int halfW = width / 2, halfH = height / 2;
  const auto f = [](int v) { return static_cast<float>(v); };
  return {Rect{f(halfW - halfH), 0, f(height), f(height)}, Rect{0, 0, f(halfW - halfH), f(height)},
          Rect{f(halfH + halfW), 0, f(width), f(height)}};
}

void SnaiperRifle_AimControl::onGUI() {
  Gui* gui = Gui::of(world());
  if (!gui) return;
  const auto rects = layout(gui->screenWidth(), gui->screenHeight());
  // The GUI colour carries over from whatever drew before in this pass (the damage overlay
  // fades itself out through it); the scope must not fade with it.
  const Color before = gui->color();
  gui->setColor(Color::white());
  gui->drawTexture(rects[0], CrossFire);
  gui->drawTexture(rects[1], CrossFireBlack);
  gui->drawTexture(rects[2], CrossFireBlack);
  gui->setColor(before);
}

}  // namespace quench::game
