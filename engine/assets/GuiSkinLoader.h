#pragma once
#include <memory>

#include "engine/assets/AssetLoadContext.h"
#include "engine/assets/GuiSkin.h"

namespace quench {

// {"type": "guiSkin", "font": "fonts/DejaVuSans.json", "fontSize": 16, "textColor": "#ffffff",
//  "boxBackground": "textures/box.json"}
class GuiSkinLoader {
 public:
  static std::shared_ptr<GuiSkin> fromRecipe(const JsonReader& recipe, AssetLoadContext& ctx);
};

}  // namespace quench
