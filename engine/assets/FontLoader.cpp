/*
 * Produces font assets from a recipe naming a system font or from a .ttf in the assets folder.
 * Both routes read the bytes and have the rasterizer confirm them as a font before returning. The
 * asset keeps only the path and nominal size, so the bytes are dropped after the check.
 */
#include "engine/assets/FontLoader.h"

#include "engine/core/DataFile.h"

#include <fstream>
#include <iterator>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TextRasterizer.h"

namespace quench {

namespace {

[[maybe_unused]] const bool fontLoaderRegistered = [] {
  AssetDatabase::registerRecipe("font", [](const JsonReader& r, AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    return FontLoader::fromRecipe(r, ctx);
  });
  AssetDatabase::registerExtension(".ttf", [](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    return FontLoader::fromFile(ctx);
  });
  return true;
}();

// Accepts a name that cannot lead out of the font folder: a slash fails the character test and
// ".." is refused separately.
bool isBareFontName(const std::string& name) {
  // Five characters are the least that leave one before ".ttf". The comparison is case-sensitive,
  // so "A.TTF" is refused.
  if (name.size() < 5 || name.substr(name.size() - 4) != ".ttf") return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
  return name.find("..") == std::string::npos;
}

}  // namespace

std::filesystem::path FontLoader::defaultFontFile() {
  return std::filesystem::path(kSystemFontFolder) / "DejaVuSans.ttf";
}

std::vector<uint8_t> FontLoader::readFile(const std::filesystem::path& file) {
  // Only a plain file of a font's size: a link to a device or a FIFO reads as no font at all.
  std::string bytes;
  // The limit is 64 MiB. A failed read returns an empty vector, which callers cannot tell from an
  // empty file.
  if (!DataFile::read(file, size_t{64} << 20, bytes)) return {};
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::shared_ptr<Font> FontLoader::fromRecipe(const JsonReader& r, AssetLoadContext&) {
  r.allowOnly({"type", "file", "size"}, "a font recipe");
  auto font = std::make_shared<Font>();
  // Kept as a reader so that the failures below point at "/file" in the recipe.
  const JsonReader fileKey = r.at("file");
  const std::string name = fileKey.asString();
  // Must come before the path is built, since the name is joined to the folder unchanged.
  if (!isBareFontName(name))
    fileKey.fail("expected the bare name of a .ttf file in " + std::string(kSystemFontFolder) + ", such as \"DejaVuSans.ttf\", got \"" +
                 name + "\"");
  font->file = std::filesystem::path(kSystemFontFolder) / name;
  font->size = r.numberIn("size", 16, 1, 512);
  const auto bytes = readFile(font->file);
  if (bytes.empty())
    fileKey.fail("missing file: there is no font " + font->file.string() +
                 "; install the fonts-dejavu-core package or name another of its fonts");
  if (!TextRasterizer::isFont(bytes)) fileKey.fail(font->file.string() + " is not a TrueType font");
  return font;
}

// A bare file has no place for a size, so the font keeps the default of 16.
std::shared_ptr<Font> FontLoader::fromFile(AssetLoadContext& ctx) {
  auto font = std::make_shared<Font>();
  font->file = ctx.filePath();
  if (!TextRasterizer::isFont(ctx.bytes())) throw DataError(ctx.path(), "", "not a TrueType font the library can read");
  return font;
}

}  // namespace quench
