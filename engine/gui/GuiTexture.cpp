/*
 * Sizes a picture from its object's transform and the safe area, then draws it with y turned to
 * run down, joining the GuiSystem's list while enabled.
 */
#include "engine/gui/GuiTexture.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/gui/GuiSystem.h"
#include "engine/screen/Painter.h"

namespace quench {

QUENCH_COMPONENT(GuiTexture) {
  type.field("texture", &GuiTexture::texture);
  type.field("pixelInsetPosition", &GuiTexture::pixelInsetPosition).unit("px");
  type.field("pixelInsetSize", &GuiTexture::pixelInsetSize).unit("px");
  type.field("color", &GuiTexture::color);
}

Rect GuiTexture::screenRect(const Rect& area) const {
  const Vector3 p = transform().position();
  // Size uses the local scale, so a parent's scale does not stretch the picture, while position is
  // the world one. Scale 0.5 in a 1280 wide area with inset -40 gives a width of 600.
  const Vector3 s = transform().localScale();
  return {area.x + p.x * area.width + pixelInsetPosition.x, area.y + p.y * area.height + pixelInsetPosition.y,
          s.x * area.width + pixelInsetSize.x, s.y * area.height + pixelInsetSize.y};
}

void GuiTexture::draw(Painter& painter, Vector2 screen, const Rect& area) const {
  if (!texture) return;
  const Rect r = screenRect(area);
  // A negative inset can outweigh the scaled size; such a picture is skipped, not mirrored.
  if (r.width <= 0 || r.height <= 0) return;
  painter.drawImage({r.x, screen.y - r.y - r.height, r.width, r.height}, texture.get(), {0, 0, 1, 1}, color);
}

void GuiTexture::onEnable() {
  if (auto* g = world().findSystem<GuiSystem>()) g->addElement(*this);
}

void GuiTexture::onDisable() {
  if (auto* g = world().findSystem<GuiSystem>()) g->removeElement(*this);
}

}  // namespace quench
