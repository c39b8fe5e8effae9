#pragma once
#include <string_view>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace quench {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct PaintVertex {
  Vector2 position;  ///< (px) origin top-left of the screen, y down
  Vector2 uv;
  Color color = Color::white();
};

// What the UI canvases and the GUI pass draw with. The renderer implements it over Dear ImGui
// draw lists; headless runs and tests use a painter that records the calls.
class Painter {
 public:
  virtual ~Painter() = default;
  // (px) size of the screen being drawn.
  virtual Vector2 screenSize() const = 0;
  // A textured rectangle (texture null: plain colour). `uv` in 0..1 of the texture, v up like
  // the texture's rows (v = 0 is row 0, the bottom): uv.yMax shows at the top edge of `px`.
  virtual void drawImage(const Rect& px, const Texture* texture, const Rect& uv, Color tint) = 0;
  // Triangles (three vertices each), for radial fills and other shapes.
  virtual void drawTriangles(const std::vector<PaintVertex>& vertices, const Texture* texture) = 0;
  // Text inside `px`, aligned; `font` null means the default DejaVu.
  virtual void drawText(const Rect& px, std::string_view text, float sizePx, Color color, TextAlign align,
                        const Font* font) = 0;
  // (px) width and height the text would take.
  virtual Vector2 measureText(std::string_view text, float sizePx, const Font* font) const = 0;
  // Clips what is drawn until the matching popClip to `px` intersected with the current clip
  // (scroll views). Painters that cannot clip may ignore both.
  virtual void pushClip(const Rect& /*px*/) {}
  virtual void popClip() {}
};

}  // namespace quench
