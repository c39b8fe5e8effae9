/*
 * Owns the ImGui context, its fonts and the GL objects that draw its output. Each frame runs
 * newFrame(), then the recording of widgets and shapes, then render(), which hands ImGui's draw
 * data to draw(). Font files travel between frames: font() queues an unknown file in pendingFiles_
 * and answers with a default font, and the next newFrame() loads it into fileFonts_ and uploads
 * the atlas again. context_ doubles as the ready flag, and the public steps of a frame do nothing
 * while it is null.
 */
#include "engine/render/ImGuiLayer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"

namespace quench {

const std::vector<float>& ImGuiLayer::fontSizes() {
  // Must stay ascending: font() takes the first size that is large enough, and falls back to the
  // last.
  static const std::vector<float> sizes{13, 18, 26, 36, 52, 72};
  return sizes;
}

ImGuiLayer::~ImGuiLayer() { shutdown(); }

bool ImGuiLayer::init() {
  // Lets init() be called again; without a context it does nothing.
  shutdown();
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini in the working folder
  io.LogFilename = nullptr;
  io.BackendRendererName = "quench-gl3";
  // Promises that draw() honours VtxOffset, so ImGui may put more than 65536 vertices in one list
  // despite 16-bit indices.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  ImGui::StyleColorsDark();

  if (!program_.build("imgui", BuiltinShaders::imguiVertex(), BuiltinShaders::imguiFragment())) {
    shutdown();
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // The colour is four packed bytes; GL_TRUE maps 0..255 to 0..1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);

  std::error_code ec;
  if (std::filesystem::exists(kDefaultFontFile, ec)) {
    addFontFile(kDefaultFontFile, defaultFonts_);
  }
  // Empty both when the file is absent and when addFontFile() could not load it.
  if (defaultFonts_.empty()) {
    Log::error(std::string("renderer: the default font ") + kDefaultFontFile +
               " is missing; texts use Dear ImGui's built-in font. Install it with: apt-get install fonts-dejavu-core");
    ImFontConfig cfg;
    cfg.SizePixels = 13;
    defaultFonts_.push_back(io.Fonts->AddFontDefault(&cfg));
  }
  buildAtlas();
  return true;
}

void ImGuiLayer::shutdown() {
  // GL objects are created only after the context, so a null context means there is nothing to
  // free. This also makes repeated calls harmless.
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  if (atlas_) glDeleteTextures(1, &atlas_);
  atlas_ = 0;
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  vao_ = vbo_ = ibo_ = 0;
  program_.release();
  // The ImFont pointers belong to this context's atlas, so the lists that hold them are emptied
  // along with it.
  ImGui::DestroyContext(context_);
  context_ = nullptr;
  defaultFonts_.clear();
  fileFonts_.clear();
  pendingFiles_.clear();
}

void ImGuiLayer::addFontFile(const std::filesystem::path& file, std::vector<ImFont*>& out) {
  ImGuiIO& io = ImGui::GetIO();
  for (float size : fontSizes()) {
    ImFontConfig cfg;
    // Large sizes need less horizontal oversampling to look smooth, and save atlas space.
    cfg.OversampleH = size >= 36 ? 1 : 2;
    cfg.OversampleV = 1;
    ImFont* f = io.Fonts->AddFontFromFileTTF(file.c_str(), size, &cfg, io.Fonts->GetGlyphRangesDefault());
    if (!f) {
      // All sizes or none: an empty list is how the callers recognise a failed file.
      out.clear();
      return;
    }
    out.push_back(f);
  }
}

void ImGuiLayer::buildAtlas() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // Bakes the atlas first if that has not happened yet, which is what init() relies on.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  if (!atlas_) glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The GL name travels as an integer inside ImTextureID; draw() casts it back before binding.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(atlas_)));
}

void ImGuiLayer::newFrame(Vector2 displayPx, float dt) {
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  // ImGui locks the atlas between NewFrame() and Render(), so fonts can only be added here, before
  // the frame starts.
  if (!pendingFiles_.empty()) {
    for (const auto& file : pendingFiles_) {
      std::vector<ImFont*> fonts;
      std::error_code ec;
      if (std::filesystem::is_regular_file(file, ec)) addFontFile(file, fonts);
      if (fonts.empty())
        Log::error("renderer: cannot load the font file '" + file.string() +
                   "' (missing or not a TrueType font); its texts use DejaVu Sans instead");
      // Failures are stored too, as an empty list, so font() does not queue the file again and the
      // error is not repeated.
      fileFonts_[file] = fonts;
    }
    pendingFiles_.clear();
    ImGui::GetIO().Fonts->ClearTexData();
    ImGui::GetIO().Fonts->Build();
    // Uploads under the existing texture name, so atlas_ keeps its value.
    buildAtlas();
  }
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(std::max(1.0f, displayPx.x), std::max(1.0f, displayPx.y));
  // ImGui needs a positive time step, so a zero or negative dt counts as 1/60 s.
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
  ImGui::NewFrame();
}

ImFont* ImGuiLayer::font(float sizePx) const {
  // With all sizes loaded, 20 px yields the 26 px font and 100 px yields the 72 px one, the
  // largest.
  for (ImFont* f : defaultFonts_)
    if (f->FontSize >= sizePx) return f;
  return defaultFonts_.empty() ? nullptr : defaultFonts_.back();
}

ImFont* ImGuiLayer::font(const std::filesystem::path& file, float sizePx) {
  if (file.empty() || file == kDefaultFontFile) return font(sizePx);
  auto it = fileFonts_.find(file);
  if (it == fileFonts_.end()) {
    // Many texts may ask for the same file within one frame; it is queued once.
    if (std::find(pendingFiles_.begin(), pendingFiles_.end(), file) == pendingFiles_.end())
      pendingFiles_.push_back(file);
    return font(sizePx);
  }
  for (ImFont* f : it->second)
    if (f->FontSize >= sizePx) return f;
  return it->second.empty() ? font(sizePx) : it->second.back();
}

void ImGuiLayer::render() {
  // Reset before the check, so the count reads 0 when there is no context.
  drawCalls_ = 0;
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  // Ends the frame and assembles the draw data, so newFrame() must have run before.
  ImGui::Render();
  if (ImDrawData* data = ImGui::GetDrawData()) draw(*data);
}

void ImGuiLayer::draw(const ImDrawData& data) {
  const int fbW = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  const int fbH = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  // An empty display would also divide by zero in the projection below.
  if (fbW <= 0 || fbH <= 0 || !program_.valid()) return;

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that coverage accumulates: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
  // 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  // No depth is written while the test is off; the mask matters to a later glClear, which obeys
  // it.
  glDepthMask(GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbW, fbH);

  // Screen pixels, y down, onto clip space.
  const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
  const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
  // Column by column. For a display 800 wide from 0, x = 0 maps to -1 and x = 800 to 1; the top
  // edge maps to y = 1.
  const float proj[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                          (r + l) / (l - r), (t + b) / (b - t), 0, 1};
  program_.use();
  glUniformMatrix4fv(program_.uniform("uProjection"), 1, GL_FALSE, proj);
  glUniform1i(program_.uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);

  const ImVec2 clipOff = data.DisplayPos, clipScale = data.FramebufferScale;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    // Each list replaces the contents of both buffers, so its commands must be drawn before the
    // next list is uploaded.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value, not a function, and must not be
        // called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // ClipRect holds left, top, right and bottom. In a framebuffer 600 high, top 100 and bottom
      // 150 become scissor y 450 and height 50.
      const float x0 = (cmd.ClipRect.x - clipOff.x) * clipScale.x, y0 = (cmd.ClipRect.y - clipOff.y) * clipScale.y;
      const float x1 = (cmd.ClipRect.z - clipOff.x) * clipScale.x, y1 = (cmd.ClipRect.w - clipOff.y) * clipScale.y;
      if (x1 <= x0 || y1 <= y0) continue;
      // GL's scissor origin is the bottom-left corner.
      glScissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(fbH) - y1), static_cast<int>(x1 - x0),
                static_cast<int>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.TextureId)));
      // VtxOffset is added to each index, which lets 16-bit indices reach vertices beyond 65535.
      glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<size_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)),
                               static_cast<GLint>(cmd.VtxOffset));
      ++drawCalls_;
    }
  }
  // Left on, the last clip rectangle would also limit later draws and clears.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace quench
