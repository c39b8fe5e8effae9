/*
 * Builds a Sprite from a "sprite" recipe, registered with the asset database during static
 * initialisation. The texture is required and loaded first, because the bounds check on the
 * rectangle needs its width and height. Without a "rect" the default one stays, which stands for
 * the whole texture.
 */
#include "engine/assets/SpriteLoader.h"

#include "engine/assets/AssetDatabase.h"

namespace quench {

namespace {
[[maybe_unused]] const bool spriteLoaderRegistered = [] {
  AssetDatabase::registerRecipe("sprite", [](const JsonReader& r, AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    return SpriteLoader::fromRecipe(r, ctx);
  });
  return true;
}();
}  // namespace

std::shared_ptr<Sprite> SpriteLoader::fromRecipe(const JsonReader& r, AssetLoadContext& ctx) {
  r.allowOnly({"type", "texture", "rect", "pivot"}, "a sprite");
  auto s = std::make_shared<Sprite>();
  s->texture = ctx.dependency<Texture>(r.at("texture"));
  if (auto rect = r.find("rect")) {
    if (!rect->isArray() || rect->size() != 4) rect->fail("expected [x, y, width, height] in pixels, got " + JsonReader::describe(rect->value()));
    s->rect = Rect(rect->at(0).asFloat(), rect->at(1).asFloat(), rect->at(2).asFloat(), rect->at(3).asFloat());
    // The far edges may touch the border: on a 64 px wide texture, x 32 with width 32 ends at 64
    // and passes.
    if (s->rect.x < 0 || s->rect.y < 0 || s->rect.width <= 0 || s->rect.height <= 0 ||
        s->rect.xMax() > static_cast<float>(s->texture->width) || s->rect.yMax() > static_cast<float>(s->texture->height))
      rect->fail("the rectangle must lie inside the " + std::to_string(s->texture->width) + " x " +
                 std::to_string(s->texture->height) + " texture and not be empty");
  }
  if (auto pivot = r.find("pivot")) s->pivot = pivot->asVector2();
  return s;
}

}  // namespace quench
