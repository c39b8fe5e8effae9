#pragma once
#include <memory>

#include "engine/assets/AssetLoadContext.h"
#include "engine/assets/Material.h"

namespace quench {

// {"type": "material", "shader": "lit" | "unlit" | "particle" | "transparent", "color": ...,
//  "mainTexture": "textures/checker.json", "floats": {"glossiness": 0.5},
//  "colors": {"emission": "#ff8000"}}
class MaterialLoader {
 public:
  static std::shared_ptr<Material> fromRecipe(const JsonReader& recipe, AssetLoadContext& ctx);
};

}  // namespace quench
