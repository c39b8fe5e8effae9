/*
 * Turns a GUI skin recipe into a skin and loads the font and background texture it refers to. Both
 * are optional, and a loaded font also supplies the default text size.
 */
#include "engine/assets/GuiSkinLoader.h"

#include "engine/assets/AssetDatabase.h"

namespace quench {

namespace {
[[maybe_unused]] const bool guiSkinLoaderRegistered = [] {
  AssetDatabase::registerRecipe("guiSkin", [](const JsonReader& r, AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    return GuiSkinLoader::fromRecipe(r, ctx);
  });
  return true;
}();
}  // namespace

std::shared_ptr<GuiSkin> GuiSkinLoader::fromRecipe(const JsonReader& r, AssetLoadContext& ctx) {
  r.allowOnly({"type", "font", "fontSize", "textColor", "boxBackground"}, "a GUI skin");
  auto s = std::make_shared<GuiSkin>();
  // Null counts the same as a missing key: the reference stays unset.
  if (auto f = r.find("font"); f && !f->isNull()) s->font = ctx.dependency<Font>(*f);
  // Must follow the font, whose size is the fallback here. The cast cuts fractions, so 13.5
  // becomes 13.
  s->fontSize = r.integerIn("fontSize", s->font ? static_cast<int>(s->font->size) : 16, 1, 512);
  s->textColor = r.color("textColor", Color::white());
  if (auto b = r.find("boxBackground"); b && !b->isNull()) s->boxBackground = ctx.dependency<Texture>(*b);
  return s;
}

}  // namespace quench
