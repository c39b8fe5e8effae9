/*
 * Draws a text element through the painter, skipping it when the string is empty or the scaled
 * size is not positive.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeBuilder.h"

namespace quench {

QUENCH_COMPONENT_BASE(Text, Graphic) {
  type.field("text", &Text::text);
  type.field("fontSize", &Text::fontSize).unit("canvas units");
  type.field("alignment", &Text::alignment)
      .names({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
              "LowerCenter", "LowerRight"});
  type.field("font", &Text::font);
  type.method("SetText", &Text::setText);
}

void Text::draw(Painter& painter, const RectTransform::Layout& layout, Vector2 screen) const {
  if (text.empty()) return;
  // The vertical scale alone sets the size, so 14 units at 1.5 pixels per unit give 21 pixels.
  const float sizePx = static_cast<float>(fontSize) * layout.scale.y;
  if (sizePx <= 0) return;
  painter.drawText(toPainter(layout.pixelRect(), screen.y), text, sizePx, drawColor(), alignment, font.get());
}

}  // namespace quench
