/*
 * Paints images, triangles and text by appending to ImGui's background draw list; pixels appear
 * only when the layer renders that list. Textures come from the texture cache and fonts from the
 * layer, both as ImGui handles. drawText() and measureText() share layoutLines(), the first
 * wrapping at the rectangle's width, the second breaking only at newlines. Drawing calls do
 * nothing until the layer is ready.
 */
#include "engine/render/ImGuiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

namespace quench {
namespace {

ImU32 toImColor(Color c) {
  // Clamps, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
  auto ch = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

ImTextureID textureId(uint32_t gl) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(gl)); }

bool isLeft(TextAlign a) { return a == TextAlign::UpperLeft || a == TextAlign::MiddleLeft || a == TextAlign::LowerLeft; }
bool isRight(TextAlign a) {
  return a == TextAlign::UpperRight || a == TextAlign::MiddleRight || a == TextAlign::LowerRight;
}
bool isUpper(TextAlign a) {
  return a == TextAlign::UpperLeft || a == TextAlign::UpperCenter || a == TextAlign::UpperRight;
}
bool isLower(TextAlign a) {
  return a == TextAlign::LowerLeft || a == TextAlign::LowerCenter || a == TextAlign::LowerRight;
}

// Splits `text` into the lines it shows when wrapped at `width` px (0: only at '\n').
std::vector<std::string_view> layoutLines(ImFont* font, float size, std::string_view text, float width) {
  std::vector<std::string_view> lines;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  // The <= lets a trailing newline yield a last empty line: "a\n" gives "a" and "".
  while (p <= end) {
    const char* nl = std::find(p, end, '\n');
    const char* lineEnd = nl;
    const char* s = p;
    if (width > 0) {
      while (s < lineEnd) {
        // The first argument is a scale, because glyph widths are stored at the font's own size.
        const char* cut = font->CalcWordWrapPositionA(size / font->FontSize, s, lineEnd, width);
        if (cut <= s) cut = s + 1;  // one glyph wider than the box: show it anyway
        // Spaces at the break are left out, or they would shift right-aligned and centred lines.
        const char* trimmed = cut;
        while (trimmed > s && trimmed[-1] == ' ') --trimmed;
        lines.emplace_back(s, static_cast<size_t>(trimmed - s));
        s = cut;
        while (s < lineEnd && *s == ' ') ++s;
      }
      // The loop above adds nothing for a blank line, so it is added here to keep its height.
      if (p == lineEnd) lines.emplace_back(p, 0);
    } else {
      lines.emplace_back(p, static_cast<size_t>(lineEnd - p));
    }
    if (nl == end) break;
    p = nl + 1;
  }
  // The views point into the caller's text, which must outlive them.
  return lines;
}

}  // namespace

void ImGuiPainter::beginFrame(Vector2 screenPx) {
  screen_ = screenPx;
  clipDepth_ = 0;
}

// This list lies behind all ImGui windows.
ImDrawList* ImGuiPainter::list() const { return ImGui::GetBackgroundDrawList(); }

void ImGuiPainter::drawImage(const Rect& px, const Texture* texture, const Rect& uv, Color tint) {
  if (!layer_.ready()) return;
  const ImVec2 a(px.x, px.y), b(px.xMax(), px.yMax());
  if (!texture) {
    list()->AddRectFilled(a, b, toImColor(tint));
    return;
  }
  // v runs up the texture; the rectangle's top edge shows uv.yMax.
  list()->AddImage(textureId(textures_.get(texture)), a, b, ImVec2(uv.x, uv.yMax()), ImVec2(uv.xMax(), uv.y),
                   toImColor(tint));
}

void ImGuiPainter::drawTriangles(const std::vector<PaintVertex>& vertices, const Texture* texture) {
  if (!layer_.ready() || vertices.size() < 3) return;
  ImDrawList* dl = list();
  // One or two leftover vertices are dropped: 8 vertices draw two triangles.
  const size_t n = vertices.size() - vertices.size() % 3;
  // Untextured triangles sample the atlas's white texel, so only the vertex colour shows.
  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  dl->PushTextureID(texture ? textureId(textures_.get(texture)) : ImGui::GetIO().Fonts->TexID);
  // Index buffers are 16-bit: draw in chunks that stay well below 65536 vertices.
  for (size_t start = 0; start < n; start += 30000) {
    // 30000 is a multiple of 3, so no triangle is split: 69999 vertices go as 30000, 30000 and
    // 9999.
    const size_t count = std::min<size_t>(30000, n - start);
    dl->PrimReserve(static_cast<int>(count), static_cast<int>(count));
    for (size_t i = start; i < start + count; ++i) {
      const PaintVertex& v = vertices[i];
      // The index goes first, because PrimWriteVtx advances _VtxCurrentIdx.
      dl->PrimWriteIdx(static_cast<ImDrawIdx>(dl->_VtxCurrentIdx));
      dl->PrimWriteVtx(ImVec2(v.position.x, v.position.y), texture ? ImVec2(v.uv.x, v.uv.y) : white,
                       toImColor(v.color));
    }
  }
  dl->PopTextureID();
}

void ImGuiPainter::drawText(const Rect& px, std::string_view text, float sizePx, Color color, TextAlign align,
                            const Font* font) {
  if (!layer_.ready() || text.empty() || sizePx <= 0) return;
  ImFont* f = font ? layer_.font(font->file, sizePx) : layer_.font(sizePx);
  if (!f) return;
  const auto lines = layoutLines(f, sizePx, text, px.width);
  const float lineHeight = sizePx;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  float y = px.y;
  // Three 20 px lines in a box 100 high make a block of 60, which starts 40 down for lower
  // alignment and 20 down for middle.
  if (isLower(align)) y = px.yMax() - blockHeight;
  else if (!isUpper(align)) y = px.y + (px.height - blockHeight) * 0.5f;
  const ImU32 col = toImColor(color);
  for (std::string_view line : lines) {
    const float w = f->CalcTextSizeA(sizePx, FLT_MAX, 0, line.data(), line.data() + line.size()).x;
    float x = px.x;
    if (isRight(align)) x = px.xMax() - w;
    else if (!isLeft(align)) x = px.x + (px.width - w) * 0.5f;
    list()->AddText(f, sizePx, ImVec2(x, y), col, line.data(), line.data() + line.size());
    y += lineHeight;
  }
}

Vector2 ImGuiPainter::measureText(std::string_view text, float sizePx, const Font* font) const {
  if (!layer_.ready() || text.empty()) return {0, 0};
  // The file overload may queue a font for loading, hence the cast. Until it is loaded the default
  // font is measured, so the result can change on a later frame.
  ImFont* f = font ? const_cast<ImGuiLayer&>(layer_).font(font->file, sizePx) : layer_.font(sizePx);
  if (!f) return {0, 0};
  float width = 0;
  int lines = 0;
  for (std::string_view line : layoutLines(f, sizePx, text, 0)) {
    width = std::max(width, f->CalcTextSizeA(sizePx, FLT_MAX, 0, line.data(), line.data() + line.size()).x);
    ++lines;
  }
  return {width, sizePx * static_cast<float>(lines)};
}

void ImGuiPainter::pushClip(const Rect& px) {
  if (!layer_.ready()) return;
  // The last argument intersects with the current clip, so a nested rectangle can only narrow it.
  list()->PushClipRect(ImVec2(px.x, px.y), ImVec2(px.xMax(), px.yMax()), true);
  ++clipDepth_;
}

void ImGuiPainter::popClip() {
  // An unmatched call would otherwise pop a rectangle that this painter did not push.
  if (!layer_.ready() || clipDepth_ == 0) return;
  list()->PopClipRect();
  --clipDepth_;
}

}  // namespace quench
