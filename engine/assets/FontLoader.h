#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/AssetLoadContext.h"
#include "engine/assets/Font.h"

namespace quench {

// Fonts: a ".ttf" inside the assets folder, or a recipe {"type": "font", "file":
// "DejaVuSans.ttf", "size": 16} naming a file of the system's DejaVu folder by its bare name.
class FontLoader {
 public:
  static constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
  // The font every text falls back to when none is named.
  static std::filesystem::path defaultFontFile();

  static std::shared_ptr<Font> fromRecipe(const JsonReader& recipe, AssetLoadContext& ctx);
  static std::shared_ptr<Font> fromFile(AssetLoadContext& ctx);
  // The bytes of a font's file (empty when unreadable).
  static std::vector<uint8_t> readFile(const std::filesystem::path& file);
};

}  // namespace quench
