/*
 * Runs once at start: it records the text's designed offset and font size, derives the
 * design-over-screen ratios and writes the scaled values back to the text. A later change of
 * screen size is not followed.
 */
#include "game/utilities/Text_balance.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/gui/GuiText.h"
#include "engine/screen/Screen.h"

namespace quench::game {

QUENCH_COMPONENT(Text_balance) {
  type.field("pos_X", &Text_balance::pos_X).unit("px");
  type.field("pos_Y", &Text_balance::pos_Y).unit("px");
  type.field("textSize", &Text_balance::textSize).unit("px");
  type.field("scrinWidth", &Text_balance::scrinWidth).unit("px");
  type.field("scrinHeight", &Text_balance::scrinHeight).unit("px");
  type.field("BalansWidth", &Text_balance::BalansWidth);
  type.field("BalansHeight", &Text_balance::BalansHeight);
}

void Text_balance::start() {
  GuiText* text = getComponent<GuiText>();
  if (!text) return;
  pos_X = text->pixelOffset.x;
  pos_Y = text->pixelOffset.y;
  textSize = text->fontSize;
  const Vector2 screen = Screen::sizeOf(world());
  scrinWidth = screen.x;
  scrinHeight = screen.y;
  BalansWidth = 1280.0f / scrinWidth;
  BalansHeight = 720.0f / scrinHeight;
  // Dividing by design over screen enlarges on larger screens: 2560 px wide gives a ratio of 0.5,
  // so an offset of 100 becomes 200.
  text->pixelOffset.x = pos_X / BalansWidth;
  text->pixelOffset.y = pos_Y / BalansHeight;
  // The cast drops the fraction: on a 540 px high screen, size 15 becomes 11.25 and is stored as
  // 11.
  text->fontSize = static_cast<int>(static_cast<float>(textSize) / BalansHeight);
}

}  // namespace quench::game
