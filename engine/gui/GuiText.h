#pragma once
#include <string>

#include "engine/assets/Font.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/screen/Painter.h"

namespace quench {

// A text fixed to the screen, drawn in the GUI pass. Its object's position x, y is a point of
// the screen's safe area in fractions (0,0 lower-left, 1,1 upper-right; the whole screen unless
// a banner keeps a strip, see GuiTexture), moved by the pixel offset; the
// anchor says which point of the text sits there (UpperLeft: its upper-left corner). Position
// z orders the pictures and texts: higher is in front.
class GuiText final : public Behaviour {
 public:
  std::string text;
  Vector2 pixelOffset;  ///< (px) y up
  int fontSize = 16;    ///< (px)
  TextAlign anchor = TextAlign::UpperLeft;
  Color color = Color::white();
  AssetRef<Font> font;  ///< null: DejaVu

  void setText(const std::string& value) { text = value; }

  // (px) origin bottom-left, y up, in `area` (the safe area, same origin), for text that
  // measures `textSize`.
  Rect screenRect(const Rect& area, Vector2 textSize) const;
  void draw(Painter& painter, Vector2 screen, const Rect& area) const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace quench
