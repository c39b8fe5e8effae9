/*
 * Stores each painter call as a record in calls_, in the order made, and draws nothing. Clips are
 * records among the others, so what they enclose follows from the order. Texture and font are kept
 * as bare pointers, while vertices and text are copied.
 */
#include "engine/render/RecordingPainter.h"

#include <algorithm>

namespace quench {

void RecordingPainter::drawImage(const Rect& px, const Texture* texture, const Rect& uv, Color tint) {
  Call c;
  c.kind = Kind::Image;
  c.rect = px;
  c.texture = texture;
  c.uv = uv;
  c.color = tint;
  calls_.push_back(std::move(c));
}

void RecordingPainter::drawTriangles(const std::vector<PaintVertex>& vertices, const Texture* texture) {
  Call c;
  c.kind = Kind::Triangles;
  c.texture = texture;
  c.vertices = vertices;
  calls_.push_back(std::move(c));
}

void RecordingPainter::drawText(const Rect& px, std::string_view text, float sizePx, Color color, TextAlign align,
                                const Font* font) {
  Call c;
  c.kind = Kind::Text;
  c.rect = px;
  // Copied, since the caller's characters need not outlive the call.
  c.text = std::string(text);
  c.sizePx = sizePx;
  c.color = color;
  c.align = align;
  c.font = font;
  calls_.push_back(std::move(c));
}

// Ignores the font and takes every character as half of sizePx wide. "ab\ncde" at 20 px measures
// 30 by 40; empty text measures 0 by 0.
Vector2 RecordingPainter::measureText(std::string_view text, float sizePx, const Font*) const {
  // Counts code points, not bytes, so accented letters measure like any other.
  size_t longest = 0, current = 0, lines = text.empty() ? 0 : 1;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      longest = std::max(longest, current);
      current = 0;
      // A newline at the end still opens another line.
      ++lines;
    } else if ((ch & 0xC0) != 0x80) {
      ++current;
    }
  }
  // The last line has no newline to close it, so it is compared here.
  longest = std::max(longest, current);
  return {0.5f * sizePx * static_cast<float>(longest), sizePx * static_cast<float>(lines)};
}

void RecordingPainter::pushClip(const Rect& px) {
  Call c;
  c.kind = Kind::PushClip;
  c.rect = px;
  calls_.push_back(std::move(c));
}

void RecordingPainter::popClip() {
  Call c;
  c.kind = Kind::PopClip;
  calls_.push_back(std::move(c));
}

std::vector<std::string> RecordingPainter::texts() const {
  std::vector<std::string> out;
  for (const Call& c : calls_)
    if (c.kind == Kind::Text) out.push_back(c.text);
  return out;
}

}  // namespace quench
