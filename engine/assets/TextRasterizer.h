#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quench {

// Coverage of a text drawn with a TrueType font (stb_truetype, as bundled with Dear ImGui).
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;  ///< width * height coverage values, row 0 at the top
};

class TextRasterizer {
 public:
  // Draws `utf8` (lines split at '\n') at `pixelHeight` px. Returns false with `error` set
  // when `ttf` is not a font the library can read.
  static bool render(const std::vector<uint8_t>& ttf, std::string_view utf8, float pixelHeight, TextBitmap& out,
                     std::string& error);
  // Whether `ttf` holds a font the library can read.
  static bool isFont(const std::vector<uint8_t>& ttf);
};

}  // namespace quench
