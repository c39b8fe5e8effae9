#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetLoadContext.h"
#include "engine/assets/Texture.h"

namespace quench {

// Textures: a PNG file, or a recipe
//   {"type": "texture", "recipe": "solid" | "gradient" | "checker" | "noise" | "text" | "image",
//    "width": 64, "height": 64, "filter": "linear" | "nearest", "repeat": false, ...}
// solid: "color"; gradient: "from", "to", "direction" ("vertical" bottom to top, or
// "horizontal" left to right); checker: "cell" (px), "colors" [a, b]; noise: "cell" (px
// between lattice points), "seed", "colors" [a, b]; text: "text", "font" (a font asset),
// "size" (px), "color", "background", "padding" (px), the size following the text unless
// given; image: "file" (a PNG asset path), for a PNG with its own filter and repeat settings.
class TextureLoader {
 public:
  static std::shared_ptr<Texture> fromRecipe(const JsonReader& recipe, AssetLoadContext& ctx);
  static std::shared_ptr<Texture> fromPng(AssetLoadContext& ctx);
  // Decodes PNG bytes with stb_image into RGBA, row 0 at the bottom. Returns false with
  // `error` set when the bytes are not an image it can read.
  static bool decodePng(const std::vector<uint8_t>& bytes, Texture& out, std::string& error);
};

}  // namespace quench
