/*
 * Places a text by its anchor in the safe area and draws it, joining the GuiSystem's list while
 * enabled. Layout is done with y up, and draw() turns the result over for the painter, whose y
 * runs down.
 */
#include "engine/gui/GuiText.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/gui/GuiSystem.h"

namespace quench {

QUENCH_COMPONENT(GuiText) {
  type.field("text", &GuiText::text);
  type.field("pixelOffset", &GuiText::pixelOffset).unit("px");
  type.field("fontSize", &GuiText::fontSize).unit("px");
  type.field("anchor", &GuiText::anchor)
      .names({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
              "LowerCenter", "LowerRight"});
  type.field("color", &GuiText::color);
  type.field("font", &GuiText::font);
  type.method("SetText", &GuiText::setText);
}

Rect GuiText::screenRect(const Rect& area, Vector2 size) const {
  const Vector3 p = transform().position();
  const Vector2 at{area.x + p.x * area.width + pixelOffset.x, area.y + p.y * area.height + pixelOffset.y};
  // The anchor's value is read as a 3 by 3 grid, row by row. MiddleCenter is 4, so column and row
  // are both 0.5, and a 100 x 20 text at (400, 300) gets its lower-left corner at (350, 290).
  const int a = static_cast<int>(anchor);
  const float column = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
  const float row = static_cast<float>(a / 3) * 0.5f;     // 0 upper, 0.5 middle, 1 lower
  return {at.x - size.x * column, at.y - size.y * (1 - row), size.x, size.y};
}

void GuiText::draw(Painter& painter, Vector2 screen, const Rect& area) const {
  if (text.empty() || fontSize <= 0) return;
  const float size = static_cast<float>(fontSize);
  const Rect r = screenRect(area, painter.measureText(text, size, font.get()));
  // The painter wants the top edge measured from the top: on a 720 high screen, y 290 with height
  // 20 becomes 410.
  painter.drawText({r.x, screen.y - r.y - r.height, r.width, r.height}, text, size, color, anchor, font.get());
}

void GuiText::onEnable() {
  if (auto* g = world().findSystem<GuiSystem>()) g->addElement(*this);
}

void GuiText::onDisable() {
  if (auto* g = world().findSystem<GuiSystem>()) g->removeElement(*this);
}

}  // namespace quench
