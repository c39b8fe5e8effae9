/*
 * Draws UTF-8 text into a bitmap of coverage bytes with stb_truetype, top row first. The text is
 * split at newlines and decoded into code points, then every line is measured to size the bitmap,
 * and only then are glyphs drawn into it. Measuring and drawing move the pen by the same advance
 * and kerning, so a change to one must be made in the other or the ends of lines are cut off.
 */
#include "engine/assets/TextRasterizer.h"

#include <algorithm>
#include <cmath>

// Our own copy of the library's functions, private to this file, so it never clashes with the
// one inside Dear ImGui.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <imstb_truetype.h>

namespace quench {

namespace {

// A byte that cannot start a sequence, or a sequence cut short by the end of the text, gives
// U+FFFD and skips one byte, so the loop moves on whatever the input. As an example, C3 A9 becomes
// (0x03 << 6) | 0x29 = 0xE9.
std::vector<uint32_t> decodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      n = 2;
    } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      n = 3;
    } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
      cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
           ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
      n = 4;
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

// The library gets a pointer but no length, so data too short to hold a font is turned away before
// it is read. The font info keeps pointing into `ttf`, which must therefore stay alive and
// unchanged while `font` is in use.
bool initFont(const std::vector<uint8_t>& ttf, stbtt_fontinfo& font) {
  if (ttf.size() < 12) return false;
  const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
  return offset >= 0 && stbtt_InitFont(&font, ttf.data(), offset) != 0;
}

}  // namespace

bool TextRasterizer::isFont(const std::vector<uint8_t>& ttf) {
  stbtt_fontinfo font;
  return initFont(ttf, font);
}

bool TextRasterizer::render(const std::vector<uint8_t>& ttf, std::string_view utf8, float pixelHeight, TextBitmap& out,
                            std::string& error) {
  stbtt_fontinfo font;
  if (!initFont(ttf, font)) {
    error = "the font file is not a TrueType font the library can read";
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
  // The descent is negative for fonts that reach below the baseline, so subtracting it adds to the
  // height. With ascent 800, descent -200, line gap 90 and scale 0.016, a line is ceil(17.44) = 18
  // px high and the baseline lies round(12.8) = 13 px down.
  const int lineHeight = static_cast<int>(std::ceil((ascent - descent + lineGap) * scale));
  const int baseline = static_cast<int>(std::round(ascent * scale));

  std::vector<std::vector<uint32_t>> lines;
  size_t start = 0;
  // The line is stored before the end is tested, so empty text still gives one line and "a\n"
  // gives two, the second empty.
  while (true) {
    const size_t nl = utf8.find('\n', start);
    lines.push_back(decodeUtf8(utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start)));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }

  auto lineWidth = [&](const std::vector<uint32_t>& line) {
    float x = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      int advance = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&font, static_cast<int>(line[i]), &advance, &lsb);
      x += advance * scale;
      if (i + 1 < line.size())
        x += scale * stbtt_GetCodepointKernAdvance(&font, static_cast<int>(line[i]), static_cast<int>(line[i + 1]));
    }
    return static_cast<int>(std::ceil(x));
  };
  int width = 1;
  // The two extra pixels are a margin of one on each side; the drawing pass starts its pen at 1 to
  // match.
  for (auto& l : lines) width = std::max(width, lineWidth(l) + 2);
  out.width = width;
  out.height = std::max(1, lineHeight * static_cast<int>(lines.size()));
  out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);

  std::vector<uint8_t> glyph;
  for (size_t li = 0; li < lines.size(); ++li) {
    const auto& line = lines[li];
    float x = 1;
    const int base = baseline + static_cast<int>(li) * lineHeight;
    for (size_t i = 0; i < line.size(); ++i) {
      const int cp = static_cast<int>(line[i]);
      int advance = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&font, cp, &advance, &lsb);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      // The fraction of the pen position goes to the library, which rasterises the glyph shifted
      // by that much, and the whole part is added in `ox`. At x = 10.4 the glyph is shifted by 0.4
      // and placed from pixel 10.
      const float shift = x - std::floor(x);
      stbtt_GetCodepointBitmapBoxSubpixel(&font, cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
      const int gw = x1 - x0, gh = y1 - y0;
      // A space has an empty box: nothing is drawn, but the pen still advances below.
      if (gw > 0 && gh > 0) {
        glyph.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
        stbtt_MakeCodepointBitmapSubpixel(&font, glyph.data(), gw, gh, gw, scale, scale, shift, 0, cp);
        // Glyphs may overlap (kerning, italics): keep the stronger coverage.
        const int ox = static_cast<int>(std::floor(x)) + x0;
        const int oy = base + y0;
        for (int gy = 0; gy < gh; ++gy) {
          const int py = oy + gy;
          // Parts of a glyph that reach past the measured area are dropped, here by row and below
          // by column, so no write lands outside `alpha`.
          if (py < 0 || py >= out.height) continue;
          for (int gx = 0; gx < gw; ++gx) {
            const int px = ox + gx;
            if (px < 0 || px >= out.width) continue;
            uint8_t& dst = out.alpha[static_cast<size_t>(py) * static_cast<size_t>(out.width) + static_cast<size_t>(px)];
            dst = std::max(dst, glyph[static_cast<size_t>(gy) * static_cast<size_t>(gw) + static_cast<size_t>(gx)]);
          }
        }
      }
      x += advance * scale;
      if (i + 1 < line.size()) x += scale * stbtt_GetCodepointKernAdvance(&font, cp, static_cast<int>(line[i + 1]));
    }
  }
  return true;
}

}  // namespace quench
