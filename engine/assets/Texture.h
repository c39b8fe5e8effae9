#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"

namespace quench {

enum class TextureFilter { Linear, Nearest };

// RGBA8 pixels, row 0 at the bottom. Generated from a recipe or read from a PNG by the asset
// database; the renderer uploads it and re-uploads when `version` changes.
class Texture : public Asset {
 public:
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  ///< width * height * 4 bytes
  TextureFilter filter = TextureFilter::Linear;
  bool repeat = false;
  uint32_t version = 0;  ///< bump after changing the pixels
};

}  // namespace quench
