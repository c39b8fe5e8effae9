#pragma once
#include "engine/assets/Font.h"
#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/screen/Painter.h"

namespace quench {

// How one immediate-mode label or box draws its text; what it leaves unset comes from the
// current skin.
struct GuiStyle {
  int fontSize = 0;  ///< (px) 0: the skin's
  TextAlign alignment = TextAlign::UpperLeft;
  bool overrideTextColor = false;
  Color textColor = Color::white();  ///< with overrideTextColor
  AssetRef<Font> font;               ///< null: the skin's

  // Text placed the way a box places it: centred at the top.
  static GuiStyle box() {
    GuiStyle s;
    s.alignment = TextAlign::UpperCenter;
    return s;
  }
};

}  // namespace quench
