#pragma once
#include <string>

#include "engine/assets/Font.h"
#include "engine/core/Asset.h"
#include "engine/screen/Painter.h"
#include "engine/ui/Graphic.h"

namespace quench {

// A line or block of text in its element's rectangle, in DejaVu unless a font is given.
class Text final : public Graphic {
 public:
  Text() { color = Color(0.196f, 0.196f, 0.196f); }

  std::string text;
  int fontSize = 14;  ///< (canvas units) scaled with the canvas
  TextAlign alignment = TextAlign::UpperLeft;
  AssetRef<Font> font;

  // Described for buttons and scripts that change a label.
  void setText(const std::string& value) { text = value; }

  void draw(Painter& painter, const RectTransform::Layout& layout, Vector2 screen) const override;
};

}  // namespace quench
