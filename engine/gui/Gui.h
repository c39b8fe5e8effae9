#pragma once
#include <cstddef>
#include <string_view>

#include "engine/assets/GuiSkin.h"
#include "engine/assets/Texture.h"
#include "engine/core/Asset.h"
#include "engine/gui/GuiStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace quench {

class Painter;
class World;

// The immediate-mode GUI that behaviours draw with from onGUI(), over the UI canvases:
//
//   void onGUI() override {
//     if (Gui* gui = Gui::of(world())) gui->label({10, 10, 200, 30}, "Score: 3");
//   }
//
// Rectangles are in screen pixels with the origin at the top-left, y down. The skin and the
// colour are reset at the start of every pass; what a behaviour sets holds for everything
// drawn after it in that pass. Without a painter (headless) calls are counted, not drawn.
class Gui {
 public:
  // The world's GUI, or null when the world has no GuiSystem.
  static Gui* of(const World& world);

  // `tint` is multiplied by the current colour.
  void drawTexture(const Rect& px, const Texture* texture, Color tint = Color::white());
  void drawTexture(const Rect& px, const AssetRef<Texture>& texture, Color tint = Color::white()) {
    drawTexture(px, texture.get(), tint);
  }
  void label(const Rect& px, std::string_view text, const GuiStyle& style = {});
  // The skin's box background (a dark translucent panel without one), then the text.
  void box(const Rect& px, std::string_view text = {}, const GuiStyle& style = GuiStyle::box());

  void setSkin(AssetRef<GuiSkin> skin) { skin_ = std::move(skin); }
  const AssetRef<GuiSkin>& skin() const { return skin_; }
  // Tints everything drawn after it in this pass.
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }

  int screenWidth() const { return static_cast<int>(screen_.x); }
  int screenHeight() const { return static_cast<int>(screen_.y); }
  // Calls made in this pass, drawn or not.
  size_t callCount() const { return calls_; }

  // --- run by the GuiSystem ---
  void beginPass(Painter* painter, Vector2 screen);

 private:
  bool accept();
  void text(const Rect& px, std::string_view text, const GuiStyle& style);

  Painter* painter_ = nullptr;
  Vector2 screen_{1280, 720};
  AssetRef<GuiSkin> skin_;
  Color color_ = Color::white();
  size_t calls_ = 0;
};

}  // namespace quench
