/*
 * Captures the picture's designed rectangle and the design-over-screen ratios once at start, then
 * divides one by the other to write the scaled rectangle. The stored fields carry everything
 * between the two steps, so the scaling can be repeated without reading the picture's already
 * scaled values.
 */
#include "game/utilities/gui_balance.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/gui/GuiTexture.h"
#include "engine/screen/Screen.h"

namespace quench::game {

QUENCH_COMPONENT(gui_balance) {
  type.field("posX", &gui_balance::posX).unit("px");
  type.field("posY", &gui_balance::posY).unit("px");
  type.field("shirina", &gui_balance::shirina).unit("px");
  type.field("vysota", &gui_balance::vysota).unit("px");
  type.field("scrinWidth", &gui_balance::scrinWidth).unit("px");
  type.field("scrinHeight", &gui_balance::scrinHeight).unit("px");
  type.field("scrinBalansWidth", &gui_balance::scrinBalansWidth);
  type.field("scrinBalansHeight", &gui_balance::scrinBalansHeight);
  type.method("Balans", &gui_balance::Balans);
}

void gui_balance::start() {
  // Without a picture the design fields keep their values; the screen fields are still filled in.
  if (const GuiTexture* picture = getComponent<GuiTexture>()) {
    posX = picture->pixelInsetPosition.x;
    posY = picture->pixelInsetPosition.y;
    shirina = picture->pixelInsetSize.x;
    vysota = picture->pixelInsetSize.y;
  }
  const Vector2 screen = Screen::sizeOf(world());
  scrinWidth = screen.x;
  scrinHeight = screen.y;
  scrinBalansWidth = 1280.0f / scrinWidth;
  scrinBalansHeight = 720.0f / scrinHeight;
  Balans();
}

// Needs the ratios from start(), as they are 0 until then and are divided by here. Width and
// height scale separately, so a screen that is not 16:9 stretches the picture: at 2560 x 720 a 100
// x 100 picture becomes 200 x 100.
void gui_balance::Balans() {
  GuiTexture* picture = getComponent<GuiTexture>();
  if (!picture) return;
  picture->pixelInsetPosition.x = posX / scrinBalansWidth;
  picture->pixelInsetPosition.y = posY / scrinBalansHeight;
  picture->pixelInsetSize.x = shirina / scrinBalansWidth;
  picture->pixelInsetSize.y = vysota / scrinBalansHeight;
}

}  // namespace quench::game
