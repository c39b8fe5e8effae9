/*
 * Turns a "material" recipe into a Material, and registers itself for that type with the asset
 * database while static variables are initialised. Unknown keys are refused first. Every other key
 * is optional, so a recipe that names none gives a lit white material with no texture and no named
 * parameters.
 */
#include "engine/assets/MaterialLoader.h"

#include "engine/assets/AssetDatabase.h"

namespace quench {

namespace {
[[maybe_unused]] const bool materialLoaderRegistered = [] {
  AssetDatabase::registerRecipe("material", [](const JsonReader& r, AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    return MaterialLoader::fromRecipe(r, ctx);
  });
  return true;
}();
}  // namespace

std::shared_ptr<Material> MaterialLoader::fromRecipe(const JsonReader& r, AssetLoadContext& ctx) {
  r.allowOnly({"type", "shader", "color", "mainTexture", "floats", "colors"}, "a material");
  auto m = std::make_shared<Material>();
  m->shader = r.text("shader", "lit");
  // A bad name can only have come from the recipe, because the fallback "lit" passes this test, so
  // r.at finds the key and the error points at it.
  if (m->shader != "lit" && m->shader != "unlit" && m->shader != "particle" && m->shader != "transparent" &&
      m->shader != "burst")
    r.at("shader").fail("unknown shader \"" + m->shader + "\"; expected lit, unlit, particle, transparent or burst");
  m->color = r.color("color", Color::white());
  if (auto t = r.find("mainTexture"); t && !t->isNull()) m->mainTexture = ctx.dependency<Texture>(*t);
  if (auto floats = r.find("floats")) {
    floats->expectObject("an object of named numbers");
    for (auto it = floats->value().begin(); it != floats->value().end(); ++it)
      m->floats[it.key()] = floats->at(it.key()).asFloat();
  }
  if (auto colors = r.find("colors")) {
    colors->expectObject("an object of named colours");
    for (auto it = colors->value().begin(); it != colors->value().end(); ++it)
      m->colors[it.key()] = colors->at(it.key()).asColor();
  }
  return m;
}

}  // namespace quench
