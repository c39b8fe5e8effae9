#pragma once
#include <vector>

#include "engine/render/GlTextureCache.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/screen/Painter.h"

struct ImDrawList;

namespace quench {

// The painter of a windowed run: draws into Dear ImGui's background draw list (under the
// inspector's windows), which the ImGui layer renders after the 3D pass. Engine textures are
// uploaded through the renderer's texture cache. Text wraps at the width of its rectangle
// (a width of 0 means no wrapping) and is aligned inside it, line by line.
class ImGuiPainter final : public Painter {
 public:
  ImGuiPainter(ImGuiLayer& layer, GlTextureCache& textures) : layer_(layer), textures_(textures) {}

  // Valid from ImGuiLayer::newFrame until its render.
  void beginFrame(Vector2 screenPx);

  Vector2 screenSize() const override { return screen_; }
  void drawImage(const Rect& px, const Texture* texture, const Rect& uv, Color tint) override;
  void drawTriangles(const std::vector<PaintVertex>& vertices, const Texture* texture) override;
  void drawText(const Rect& px, std::string_view text, float sizePx, Color color, TextAlign align,
                const Font* font) override;
  Vector2 measureText(std::string_view text, float sizePx, const Font* font) const override;
  void pushClip(const Rect& px) override;
  void popClip() override;

 private:
  ImDrawList* list() const;
  ImGuiLayer& layer_;
  GlTextureCache& textures_;
  Vector2 screen_{1280, 720};
  int clipDepth_ = 0;
};

}  // namespace quench
