/*
 * Fills a Texture from a PNG or from a JSON recipe, both registered with the asset database during
 * static initialisation. fromRecipe refuses unknown keys, reads the settings shared by all
 * recipes, then branches on the recipe's name. The branches that generate pixels call allocate
 * before put, because put finds its bytes from the size allocate has set. Texture rows run from
 * the bottom up, so PNG rows and rasterised text, which come top row first, are flipped on the way
 * in. Noise and facade draw from a seeded generator, so the order of the draws is part of the
 * picture.
 */
#include "engine/assets/TextureLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Font.h"
#include "engine/assets/FontLoader.h"
#include "engine/assets/TextRasterizer.h"
#include "engine/core/Random.h"

// The library's decoder, private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace quench {

namespace {

constexpr int kMaxSide = 4096;  ///< (px) larger recipes are refused as mistakes

[[maybe_unused]] const bool textureLoaderRegistered = [] {
  AssetDatabase::registerRecipe("texture", [](const JsonReader& r, AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    return TextureLoader::fromRecipe(r, ctx);
  });
  AssetDatabase::registerExtension(".png", [](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    return TextureLoader::fromPng(ctx);
  });
  return true;
}();

// Channels are clamped to 0..1 before scaling, so a brighter colour saturates instead of wrapping
// round, and are rounded to nearest: 0.5 becomes 128. The caller must keep x and y inside the
// allocated size.
void put(Texture& t, int x, int y, Color c) {
  auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  uint8_t* p = &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
  p[0] = to8(c.r);
  p[1] = to8(c.g);
  p[2] = to8(c.b);
  p[3] = to8(c.a);
}

// Zero bytes make every pixel transparent black until it is written. The sides are widened before
// multiplying so that the byte count is not worked out in int.
void allocate(Texture& t, int w, int h) {
  t.width = w;
  t.height = h;
  t.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
}

// Each recipe passes its own default pair, used when "colors" is absent; a list that is present
// must hold exactly two.
std::pair<Color, Color> twoColors(const JsonReader& r, Color a, Color b) {
  auto m = r.find("colors");
  if (!m) return {a, b};
  if (!m->isArray() || m->size() != 2) m->fail("expected two colours, got " + JsonReader::describe(m->value()));
  return {m->at(0).asColor(), m->at(1).asColor()};
}

// The slope is zero at both 0 and 1, so neighbouring noise cells meet without a visible crease.
// For example, 0.25 gives 0.0625 * 2.5 = 0.15625.
float smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

bool TextureLoader::decodePng(const std::vector<uint8_t>& bytes, Texture& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever channels the file has, which is what makes the row size of
  // w * 4 below right.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    error = std::string("not a PNG image stb_image can read (") + (why ? why : "unknown reason") + ")";
    return false;
  }
  allocate(out, w, h);
  // stb_image gives the top row first; ours is the bottom row first.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(h - 1 - y) * row], pixels + static_cast<size_t>(y) * row, row);
  // The decoder owns this buffer, so it is released once the rows are copied; on failure there is
  // none to release.
  stbi_image_free(pixels);
  return true;
}

std::shared_ptr<Texture> TextureLoader::fromPng(AssetLoadContext& ctx) {
  auto t = std::make_shared<Texture>();
  std::string error;
  if (!decodePng(ctx.bytes(), *t, error)) throw DataError(ctx.path(), "", error);
  return t;
}

std::shared_ptr<Texture> TextureLoader::fromRecipe(const JsonReader& r, AssetLoadContext& ctx) {
  r.allowOnly({"type", "recipe", "width", "height", "filter", "repeat", "color", "from", "to", "direction", "cell",
               "colors", "seed", "text", "font", "size", "background", "padding", "file", "columns", "rows", "lit", "door"},
              "a texture recipe");
  auto t = std::make_shared<Texture>();
  const std::string recipe = r.at("recipe").asString();
  const std::string filter = r.text("filter", "linear");
  if (filter == "linear") {
    t->filter = TextureFilter::Linear;
  } else if (filter == "nearest") {
    t->filter = TextureFilter::Nearest;
  } else {
    r.at("filter").fail("expected \"linear\" or \"nearest\", got " + JsonReader::describe(r.at("filter").value()));
  }
  t->repeat = r.flag("repeat", false);
  // Both sides are read before the branch, so a value out of range is an error even for "image",
  // which takes its size from the file.
  const int w = r.integerIn("width", 64, 1, kMaxSide);
  const int h = r.integerIn("height", 64, 1, kMaxSide);

  if (recipe == "solid") {
    allocate(*t, w, h);
    const Color c = r.color("color", Color::white());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) put(*t, x, y, c);
  } else if (recipe == "gradient") {
    allocate(*t, w, h);
    const Color from = r.color("from", Color::black()), to = r.color("to", Color::white());
    const std::string dir = r.text("direction", "vertical");
    if (dir != "vertical" && dir != "horizontal")
      r.at("direction").fail("expected \"vertical\" or \"horizontal\", got \"" + dir + "\"");
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Dividing by h - 1 lets the last row reach `to` exactly: with h = 5, row 2 gives 0.5 and
        // row 4 gives 1. A side of one pixel would divide by zero, so it takes `from`. Row 0 is
        // the bottom, so a vertical gradient runs upward.
        const float f = dir == "vertical" ? (h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f)
                                          : (w > 1 ? static_cast<float>(x) / static_cast<float>(w - 1) : 0.0f);
        put(*t, x, y, Color::lerp(from, to, f));
      }
  } else if (recipe == "checker") {
    allocate(*t, w, h);
    const int cell = r.integerIn("cell", 8, 1, kMaxSide);
    auto [a, b] = twoColors(r, Color::white(), Color::black());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) put(*t, x, y, ((x / cell + y / cell) % 2 == 0) ? a : b);
  } else if (recipe == "noise") {
    allocate(*t, w, h);
    const int cell = r.integerIn("cell", 8, 1, kMaxSide);
    auto [a, b] = twoColors(r, Color::black(), Color::white());
    Random random(static_cast<uint64_t>(r.integerIn("seed", 1, 0, 1 << 30)));
    // Value noise: random values on a lattice every `cell` px, smoothly blended between.
    const int lw = w / cell + 2, lh = h / cell + 2;
    // Blending reads one lattice point beyond the pixel's own cell, hence the spare columns and
    // rows. With w = 60 and cell = 8, lw is 9; the last pixel, 59, lies in cell 7 and reads
    // columns 7 and 8.
    std::vector<float> lattice(static_cast<size_t>(lw) * static_cast<size_t>(lh));
    // One draw per point, row by row, so a width that changes `lw` also changes the pattern for
    // the same seed.
    for (float& v : lattice) v = random.value();
    auto at = [&](int x, int y) { return lattice[static_cast<size_t>(y) * static_cast<size_t>(lw) + static_cast<size_t>(x)]; };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int cx = x / cell, cy = y / cell;
        const float fx = smooth(static_cast<float>(x % cell) / static_cast<float>(cell));
        const float fy = smooth(static_cast<float>(y % cell) / static_cast<float>(cell));
        // `top` blends along lattice row cy and `bottom` along cy + 1; since y grows upward in the
        // texture, `top` is the lower of the two on screen.
        const float top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * fx;
        const float bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * fx;
        put(*t, x, y, Color::lerp(a, b, top + (bottom - top) * fy));
      }
  } else if (recipe == "facade") {
    // A building's face: `columns` x `rows` windows on a wall, some of them lit, and a door
    // in the middle of the ground floor. Colours: wall, window glass, lit window.
    allocate(*t, w, h);
    const int columns = r.integerIn("columns", 4, 1, 64), rows = r.integerIn("rows", 4, 1, 64);
    Color wall{0.6f, 0.6f, 0.6f, 1}, glass{0.16f, 0.22f, 0.3f, 1}, lit{0.98f, 0.86f, 0.55f, 1};
    if (auto m = r.find("colors")) {
      if (!m->isArray() || m->size() < 2 || m->size() > 3)
        m->fail("expected two or three colours (wall, window, lit window), got " + JsonReader::describe(m->value()));
      wall = m->at(0).asColor();
      glass = m->at(1).asColor();
      if (m->size() == 3) lit = m->at(2).asColor();
    }
    const float litShare = r.numberIn("lit", 0.15f, 0, 1);
    const bool door = r.flag("door", false);
    Random random(static_cast<uint64_t>(r.integerIn("seed", 1, 0, 1 << 30)));
    std::vector<bool> isLit(static_cast<size_t>(columns * rows));
    // Every window gets a draw, even the one a door replaces, so turning "door" on leaves the
    // other windows as they were.
    for (size_t i = 0; i < isLit.size(); ++i) isLit[i] = random.value() < litShare;
    const Color frame = Color::lerp(wall, Color::black(), 0.35f);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Cells may have a fractional size, so windows stay evenly spread when the sides do not
        // divide. With w = 10 and 4 columns, cw is 2.5 and pixel 7 falls at 2.8: column 2, u =
        // 0.8.
        const float cw = static_cast<float>(w) / static_cast<float>(columns);
        const float ch = static_cast<float>(h) / static_cast<float>(rows);
        // The limit keeps a quotient rounded up at the far edge from naming a column past the
        // last, which would index beyond `isLit`.
        const int col = std::min(columns - 1, static_cast<int>(static_cast<float>(x) / cw));
        const int row = std::min(rows - 1, static_cast<int>(static_cast<float>(y) / ch));  // 0: ground floor
        const float u = static_cast<float>(x) / cw - static_cast<float>(col);  // 0..1 inside the cell
        const float v = static_cast<float>(y) / ch - static_cast<float>(row);
        Color c = wall;
        // The door takes over its whole cell, so neither a window nor a ledge is drawn there. With
        // an even count it sits right of the centre: column 2 of 0..3.
        if (door && row == 0 && col == columns / 2) {
          if (u > 0.2f && u < 0.8f && v < 0.8f) c = (u < 0.25f || u > 0.75f || v > 0.75f) ? frame : Color::lerp(glass, frame, 0.5f);
        } else if (u > 0.2f && u < 0.8f && v > 0.22f && v < 0.82f) {
          // The outer bands form the frame and the last test adds a thin upright bar through the
          // middle of the pane.
          const bool edge = u < 0.25f || u > 0.75f || v < 0.27f || v > 0.77f || std::fabs(u - 0.5f) < 0.02f;
          const Color pane = isLit[static_cast<size_t>(row * columns + col)] ? lit : glass;
          // A sky reflection toward the top of each pane.
          c = edge ? frame : Color::lerp(pane, Color::white(), 0.25f * std::max(0.0f, v - 0.5f));
        } else if (v < 0.06f) {
          c = Color::lerp(wall, Color::black(), 0.15f);  // the ledge under each storey
        }
        put(*t, x, y, c);
      }
  } else if (recipe == "text") {
    const JsonReader textKey = r.at("text");
    const std::string text = textKey.asString();
    std::filesystem::path fontFile = FontLoader::defaultFontFile();
    float size = 16;
    // The size is chosen in steps: 16 px, then the named font's own size, then an explicit "size"
    // in the recipe.
    if (auto f = r.find("font")) {
      auto font = ctx.dependency<Font>(*f);
      fontFile = font->file;
      size = font->size;
    }
    size = r.numberIn("size", size, 1, 512);
    const Color color = r.color("color", Color::white());
    const Color background = r.color("background", Color::clear());
    const int padding = r.integerIn("padding", 0, 0, 256);
    const auto ttf = FontLoader::readFile(fontFile);
    // An empty result is taken to mean the font could not be read, so the error names the file
    // before the rasteriser is tried.
    if (ttf.empty()) r.fail("missing file: cannot read the font " + fontFile.string());
    TextBitmap bitmap;
    std::string error;
    if (!TextRasterizer::render(ttf, text, size, bitmap, error)) r.fail(error);
    // Without an explicit side the texture fits the text: a bitmap 50 px wide with padding 4 gives
    // 58. An explicit side never scales the text; it stays at the top left, and what does not fit
    // is cut off.
    const int tw = r.has("width") ? w : std::min(kMaxSide, bitmap.width + 2 * padding);
    const int th = r.has("height") ? h : std::min(kMaxSide, bitmap.height + 2 * padding);
    allocate(*t, tw, th);
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        // The bitmap's row 0 is its top; the texture's row 0 is its bottom.
        const int bx = x - padding, by = (th - 1 - y) - padding;
        // Pixels outside the bitmap keep zero coverage, so the padding and any surplus area show
        // the background.
        float cover = 0;
        if (bx >= 0 && by >= 0 && bx < bitmap.width && by < bitmap.height)
          cover = bitmap.alpha[static_cast<size_t>(by) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(bx)] / 255.0f;
        Color c = Color::lerp(background, color, cover);
        // Coverage over a clear background shows in alpha alone, so edges blend cleanly.
        if (background.a == 0) c = Color{color.r, color.g, color.b, color.a * cover};
        put(*t, x, y, c);
      }
  } else if (recipe == "image") {
    const JsonReader fileKey = r.at("file");
    // The pixels are copied into a texture of its own, so one image can be used under several
    // filter and repeat settings without changing the loaded one.
    auto image = ctx.dependency<Texture>(fileKey);
    t->width = image->width;
    t->height = image->height;
    t->rgba = image->rgba;
  } else {
    r.at("recipe").fail("unknown texture recipe \"" + recipe +
                        "\"; expected solid, gradient, checker, noise, facade, text or image");
  }
  return t;
}

}  // namespace quench
