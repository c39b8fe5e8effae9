#pragma once
#include <memory>

#include "engine/assets/AssetLoadContext.h"
#include "engine/assets/Sprite.h"

namespace quench {

// {"type": "sprite", "texture": "textures/checker.json", "rect": [x, y, w, h] (px, optional:
//  the whole texture), "pivot": [0.5, 0.5]}
class SpriteLoader {
 public:
  static std::shared_ptr<Sprite> fromRecipe(const JsonReader& recipe, AssetLoadContext& ctx);
};

}  // namespace quench
