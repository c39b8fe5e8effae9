#pragma once
#include "engine/assets/Font.h"
#include "engine/assets/Texture.h"
#include "engine/math/Color.h"

namespace quench {

// Look of the immediate-mode GUI pass: font, text colour and a box background.
class GuiSkin : public Asset {
 public:
  AssetRef<Font> font;
  int fontSize = 16;  ///< (px)
  Color textColor = Color::white();
  AssetRef<Texture> boxBackground;
};

}  // namespace quench
