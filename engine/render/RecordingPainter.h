#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/screen/Painter.h"

namespace quench {

// A painter that draws nothing and remembers every call, for headless runs and tests.
// Text is measured by a fixed rule (each character 0.5 em wide, each line 1 em tall), so
// layouts come out the same on every machine.
class RecordingPainter final : public Painter {
 public:
  enum class Kind { Image, Triangles, Text, PushClip, PopClip };
  struct Call {
    Kind kind = Kind::Image;
    Rect rect;                         ///< (px) image, text and clip
    const Texture* texture = nullptr;  ///< image and triangles
    Rect uv;                           ///< image
    Color color;                       ///< image tint, text colour
    std::vector<PaintVertex> vertices;  ///< triangles
    std::string text;
    float sizePx = 0;
    TextAlign align = TextAlign::UpperLeft;
    const Font* font = nullptr;
  };

  explicit RecordingPainter(Vector2 screenSize = {1280, 720}) : screenSize_(screenSize) {}

  Vector2 screenSize() const override { return screenSize_; }
  void setScreenSize(Vector2 size) { screenSize_ = size; }

  void drawImage(const Rect& px, const Texture* texture, const Rect& uv, Color tint) override;
  void drawTriangles(const std::vector<PaintVertex>& vertices, const Texture* texture) override;
  void drawText(const Rect& px, std::string_view text, float sizePx, Color color, TextAlign align,
                const Font* font) override;
  Vector2 measureText(std::string_view text, float sizePx, const Font* font) const override;
  void pushClip(const Rect& px) override;
  void popClip() override;

  const std::vector<Call>& calls() const { return calls_; }
  // Texts drawn since the last clear, in order.
  std::vector<std::string> texts() const;
  void clear() { calls_.clear(); }

 private:
  Vector2 screenSize_;
  std::vector<Call> calls_;
};

}  // namespace quench
