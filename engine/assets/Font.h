#pragma once
#include <filesystem>

#include "engine/core/Asset.h"

namespace quench {

// A TrueType font file (DejaVu by default) at a nominal size.
class Font : public Asset {
 public:
  std::filesystem::path file;  ///< resolved path of the .ttf
  float size = 16;             ///< (px) nominal size
};

}  // namespace quench
