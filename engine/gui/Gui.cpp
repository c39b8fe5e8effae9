/*
 * Draws GUI calls as they are made: each one passes accept(), takes its look from its arguments,
 * the current skin and the current colour, and goes straight to the painter. beginPass() has to
 * come before a pass's calls, because the painter, skin, colour and count all last until the next
 * one.
 */
#include "engine/gui/Gui.h"

#include "engine/core/World.h"
#include "engine/gui/GuiSystem.h"
#include "engine/screen/Painter.h"

namespace quench {

namespace {
constexpr int kDefaultFontSize = 16;  // (px) without a skin
constexpr Color kDefaultBox{0, 0, 0, 0.5f};
}  // namespace

Gui* Gui::of(const World& world) {
  GuiSystem* s = world.findSystem<GuiSystem>();
  return s ? &s->gui() : nullptr;
}

void Gui::beginPass(Painter* painter, Vector2 screen) {
  painter_ = painter;
  screen_ = screen;
  skin_.reset();
  color_ = Color::white();
  calls_ = 0;
}

bool Gui::accept() {
  ++calls_;
  return painter_ != nullptr;
}

void Gui::drawTexture(const Rect& px, const Texture* texture, Color tint) {
  // accept() is tested first so that a call with a null texture still counts.
  if (!accept() || !texture) return;
  painter_->drawImage(px, texture, {0, 0, 1, 1}, tint * color_);
}

// Callers must have had true from accept(), since painter_ is used here unchecked. Size falls from
// style to skin to default: a style of 0 gives 20 under a skin of 20, and 16 without a skin.
void Gui::text(const Rect& px, std::string_view s, const GuiStyle& style) {
  if (s.empty()) return;
  const GuiSkin* skin = skin_.get();
  const int size = style.fontSize > 0 ? style.fontSize : (skin && skin->fontSize > 0 ? skin->fontSize : kDefaultFontSize);
  const Color c = style.overrideTextColor ? style.textColor : (skin ? skin->textColor : Color::white());
  const Font* font = style.font ? style.font.get() : (skin ? skin->font.get() : nullptr);
  painter_->drawText(px, s, static_cast<float>(size), c * color_, style.alignment, font);
}

void Gui::label(const Rect& px, std::string_view s, const GuiStyle& style) {
  if (!accept()) return;
  text(px, s, style);
}

void Gui::box(const Rect& px, std::string_view s, const GuiStyle& style) {
  if (!accept()) return;
  const GuiSkin* skin = skin_.get();
  if (skin && skin->boxBackground) {
    painter_->drawImage(px, skin->boxBackground.get(), {0, 0, 1, 1}, color_);
  } else {
    painter_->drawImage(px, nullptr, {0, 0, 1, 1}, kDefaultBox * color_);
  }
  text(px, s, style);
}

}  // namespace quench
