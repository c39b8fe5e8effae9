#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/GlProgram.h"

struct ImFont;
struct ImGuiContext;
struct ImDrawData;

namespace quench {

// The Dear ImGui context of a windowed run: fonts (DejaVu Sans at a few sizes, other font
// files on first use), the font atlas texture, and the OpenGL drawing of ImGui's draw data
// after the 3D pass. The UI painter and the inspector both draw into it.
class ImGuiLayer {
 public:
  ImGuiLayer() = default;
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // Needs a current OpenGL 3.3 context. False (with an error line) if the programs fail.
  bool init();
  void shutdown();
  bool ready() const { return context_ != nullptr; }

  // Starts a frame of `displayPx` pixels lasting `dt` seconds; fonts asked for during the last
  // frame are added to the atlas first.
  void newFrame(Vector2 displayPx, float dt);
  // Draws everything recorded since newFrame over the current framebuffer.
  void render();
  int drawCallsLastFrame() const { return drawCalls_; }

  // The loaded default font closest to `sizePx` (the smallest one at least that big).
  ImFont* font(float sizePx) const;
  // The font of `file` closest to `sizePx`; the default while `file` is not loaded yet (it is
  // loaded before the next frame), or if it cannot be read (error line, once).
  ImFont* font(const std::filesystem::path& file, float sizePx);
  uint32_t atlasTexture() const { return atlas_; }

  // (px) the sizes at which each font is loaded.
  static const std::vector<float>& fontSizes();
  static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

 private:
  void buildAtlas();
  void addFontFile(const std::filesystem::path& file, std::vector<ImFont*>& out);
  void draw(const ImDrawData& data);

  ImGuiContext* context_ = nullptr;
  std::vector<ImFont*> defaultFonts_;
  std::map<std::filesystem::path, std::vector<ImFont*>> fileFonts_;  ///< empty vector: unreadable
  std::vector<std::filesystem::path> pendingFiles_;
  uint32_t atlas_ = 0;
  GlProgram program_;
  uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
  int drawCalls_ = 0;
};

}  // namespace quench
