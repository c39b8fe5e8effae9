/*
 * Assets are loaded by path from a temporary folder, and the tests check what comes back or the
 * exact complaint. Most tests write small recipe files through TempAssets, load them through the
 * fixture's database, and look at pixels, samples, keys or shared pointers. The database caches by
 * path, so the files an asset names must be written before its first load. Errors arrive as
 * DataError, and errorOf turns them into text that can be compared.
 */
#include "engine/assets/AssetDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/AudioClipLoader.h"
#include "engine/assets/Font.h"
#include "engine/assets/GuiSkin.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/scene/Prefab.h"
#include "tests/support/TempAssets.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace quench {
namespace {

// A mesh-like asset made in code, as the renderer's built-in meshes are.
class CodeMesh : public Asset {
 public:
  explicit CodeMesh(std::string k) : kind(std::move(k)) {}
  // Holds a text chosen by the loader, so a test can tell which of the two registered loaders ran.
  std::string kind;
};

// The lambda runs while the program's globals are being set up, so both prefixes are registered
// before any test starts. Registration is static and holds for every database in the process.
// Nothing reads the variable, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
  AssetDatabase::registerPrefix("testbuiltin/", [](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    return std::make_shared<CodeMesh>("generic " + ctx.path());
  });
  AssetDatabase::registerPrefix("testbuiltin/cube", [](AssetLoadContext&) -> std::shared_ptr<Asset> {
    return std::make_shared<CodeMesh>("cube");
  });
  return true;
}();

// Loads without naming a type, so the message is about the file itself and not about a mismatch. A
// load that works gives a fixed text, which makes the caller's comparison fail readably.
// Exceptions other than DataError pass through.
std::string errorOf(AssetDatabase& db, const std::string& path) {
  try {
    db.load(path);
  } catch (const DataError& e) {
    return e.message();
  }
  return "(no error)";
}

// Pixels lie row by row with four bytes each, and row 0 is the bottom. In a texture 4 wide, pixel
// (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. The position is not checked, so callers must stay
// inside the texture, and the pointer lasts as long as the texture's data.
const uint8_t* pixel(const Texture& t, int x, int y) {
  return &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
}

class AssetDatabaseTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so every test has its own TempAssets object and can
  // count cached assets from zero.
  testing::TempAssets assets;
  AssetDatabase& db() { return assets.db(); }
};

TEST_F(AssetDatabaseTest, AnAssetLoadsOnceAndIsSharedEvenAcrossThreads) {
  assets.write("textures/a.json", R"({"type": "texture", "recipe": "solid", "width": 8, "height": 8})");
  std::shared_ptr<Asset> fromThreads[4];
  std::vector<std::thread> threads;
  // Each thread writes to its own array element, so the results need no lock. The captured
  // reference stays good after the loop step because it refers to the array, not to a copy.
  for (auto& slot : fromThreads) threads.emplace_back([&] { slot = db().load("textures/a.json"); });
  // All threads must be joined before the slots are read.
  for (auto& t : threads) t.join();
  for (auto& a : fromThreads) EXPECT_EQ(a, fromThreads[0]);
  EXPECT_EQ(db().load("textures/a.json"), fromThreads[0]);
  EXPECT_EQ(db().cachedCount(), 1u);
  EXPECT_EQ(fromThreads[0]->assetPath(), "textures/a.json");
  db().clear();
  // The array still holds the old asset, so its address cannot be used again and a different
  // pointer does prove a new load.
  EXPECT_NE(db().load("textures/a.json"), fromThreads[0]) << "after clear, loaded afresh";
}

TEST_F(AssetDatabaseTest, ModulesRegisterLoadersForPathPrefixesAndTheLongestWins) {
  // Both registered prefixes match this path, and the longer one must win although it was
  // registered second.
  auto cube = db().load<CodeMesh>("testbuiltin/cube");
  EXPECT_EQ(cube->kind, "cube");
  EXPECT_EQ(cube->assetPath(), "testbuiltin/cube");
  // The loader is handed the whole path, including the prefix that selected it.
  EXPECT_EQ(db().load<CodeMesh>("testbuiltin/sphere")->kind, "generic testbuiltin/sphere");
  EXPECT_TRUE(AssetDatabase::hasLoaderFor("testbuiltin/cube"));
  EXPECT_FALSE(AssetDatabase::hasLoaderFor("notes/readme.md"));
}

TEST_F(AssetDatabaseTest, PathsMayNotLeaveTheAssetsFolder) {
  // The list covers climbing out at the start and in the middle, an absolute path, a backslash, an
  // empty part between slashes and an empty path.
  for (const char* bad : {"../secret.json", "/etc/passwd", "textures/../../x.json", "textures\\a.json", "textures//a.json", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(errorOf(db(), bad).find("not a valid asset path"), std::string::npos) << errorOf(db(), bad);
  }
  EXPECT_EQ(errorOf(db(), "../secret.json"),
            "Cannot load ../secret.json: not a valid asset path: it has an empty, \".\" or \"..\" part; asset paths are "
            "relative to the assets folder, such as \"textures/checker.json\"");
}

TEST_F(AssetDatabaseTest, RecipeMistakesNameTheFileAndTheKey) {
  // Each file holds one mistake, so each message can be tied to one cause. The exception is
  // g.json, a good material that is later asked for as the wrong type.
  assets.write("a.json", R"({"recipe": "solid"})");
  assets.write("b.json", R"({"type": "textur"})");
  assets.write("c.json", R"({"type": "texture", "recipe": "plasma"})");
  assets.write("d.json", R"({"type": "texture", "recipe": "solid", "width": 0})");
  assets.write("e.json", R"({"type": "material", "shader": "toon"})");
  assets.write("f.json", R"({"type": "material", "mainTexture": "textures/none.json"})");
  assets.write("g.json", R"({"type": "material"})");
  // Just the start of this message is compared, so the list of kinds that follows it may grow
  // without breaking the test.
  EXPECT_NE(errorOf(db(), "a.json").find("Cannot load a.json: missing the key \"type\" naming the kind of asset (one of "),
            std::string::npos);
  EXPECT_NE(errorOf(db(), "b.json").find("Cannot load b.json at /type: unknown kind of asset \"textur\"; expected one of "),
            std::string::npos);
  EXPECT_EQ(errorOf(db(), "c.json"),
            "Cannot load c.json at /recipe: unknown texture recipe \"plasma\"; expected solid, gradient, checker, noise, facade, text "
            "or image");
  EXPECT_EQ(errorOf(db(), "d.json"), "Cannot load d.json at /width: expected a whole number from 1 to 4096, got the number 0");
  EXPECT_EQ(errorOf(db(), "e.json"),
            "Cannot load e.json at /shader: unknown shader \"toon\"; expected lit, unlit, particle, transparent or burst");
  // The fault lies in a file that f.json needs. The message starts with that missing file and then
  // names the file and key that asked for it.
  EXPECT_NE(errorOf(db(), "f.json").find("Cannot load textures/none.json: missing file"), std::string::npos);
  EXPECT_NE(errorOf(db(), "f.json").find("(needed by f.json at /mainTexture)"), std::string::npos);
  try {
    // The file loads as a material, and the error comes from the type asked for. Without an
    // exception the next line records the failure.
    db().load<Texture>("g.json");
    ADD_FAILURE() << "a material is not a texture";
  } catch (const DataError& e) {
    EXPECT_EQ(e.message(), "Cannot load g.json: it is a Material asset where a Texture is expected");
  }
}

TEST_F(AssetDatabaseTest, TemplatesThatNeedThemselvesAreRefused) {
  // A names B and B names A, so loading either one comes back to itself. The loader has to notice
  // this while A is still being made, or the two would call each other without end.
  assets.write("templates/A.json", R"({"type": "template", "object": {"name": "A", "components": [
    {"type": "DemoCounter", "fields": {"spawnTemplate": "templates/B.json"}}]}})");
  assets.write("templates/B.json", R"({"type": "template", "object": {"name": "B", "components": [
    {"type": "DemoCounter", "fields": {"spawnTemplate": "templates/A.json"}}]}})");
  const std::string e = errorOf(db(), "templates/A.json");
  EXPECT_NE(e.find("Cannot load templates/A.json: it needs itself (templates/A.json -> templates/B.json -> templates/A.json)"),
            std::string::npos)
      << e;
  // B was started inside the load of A, so both must be missing from the cache.
  EXPECT_EQ(db().cachedCount(), 0u) << "nothing half-made is kept";
}

TEST_F(AssetDatabaseTest, TextureRecipesPaintWhatTheySay) {
  // The eight digits are red, green, blue and alpha: 80 in hex is 128 and 40 is 64.
  assets.write("solid.json", R"({"type": "texture", "recipe": "solid", "width": 3, "height": 2, "color": "#ff800040"})");
  assets.write("gradient.json",
               R"({"type": "texture", "recipe": "gradient", "width": 1, "height": 3, "from": "#000000", "to": "#ffffff"})");
  assets.write("checker.json", R"({"type": "texture", "recipe": "checker", "width": 4, "height": 4, "cell": 2,
                                   "colors": ["#ffffff", "#000000"], "filter": "nearest", "repeat": true})");
  assets.write("noise.json", R"({"type": "texture", "recipe": "noise", "width": 32, "height": 32, "cell": 4, "seed": 5})");
  assets.write("noise2.json", R"({"type": "texture", "recipe": "noise", "width": 32, "height": 32, "cell": 4, "seed": 6})");

  auto solid = db().load<Texture>("solid.json");
  ASSERT_EQ(solid->rgba.size(), 3u * 2u * 4u);
  // This is the last pixel, bytes 20 to 23 of 24, so a mix-up of width and height would show.
  EXPECT_EQ(std::vector<uint8_t>(pixel(*solid, 2, 1), pixel(*solid, 2, 1) + 4), (std::vector<uint8_t>{255, 128, 0, 64}));

  auto gradient = db().load<Texture>("gradient.json");
  EXPECT_EQ(pixel(*gradient, 0, 0)[0], 0) << "vertical gradients run from the bottom row";
  // The middle of three rows lies half way, and 127.5 rounds up to 128.
  EXPECT_EQ(pixel(*gradient, 0, 1)[0], 128);
  EXPECT_EQ(pixel(*gradient, 0, 2)[0], 255);

  // With cells of 2 pixels, (1, 1) is still in the first white cell, (2, 0) is one cell over and
  // black, and (2, 2) is one over and one up, so white again.
  auto checker = db().load<Texture>("checker.json");
  EXPECT_EQ(pixel(*checker, 0, 0)[0], 255);
  EXPECT_EQ(pixel(*checker, 1, 1)[0], 255);
  EXPECT_EQ(pixel(*checker, 2, 0)[0], 0);
  EXPECT_EQ(pixel(*checker, 2, 2)[0], 255);
  EXPECT_EQ(checker->filter, TextureFilter::Nearest);
  EXPECT_TRUE(checker->repeat);

  auto noise = db().load<Texture>("noise.json");
  auto noise2 = db().load<Texture>("noise2.json");
  // The two start at the wrong ends on purpose, so the first pixel read replaces both. The loop
  // steps by 4 and so looks at red alone.
  uint8_t lo = 255, hi = 0;
  for (size_t i = 0; i < noise->rgba.size(); i += 4) {
    lo = std::min(lo, noise->rgba[i]);
    hi = std::max(hi, noise->rgba[i]);
  }
  EXPECT_GT(hi - lo, 100) << "noise varies";
  EXPECT_NE(noise->rgba, noise2->rgba) << "another seed, another pattern";
  // A second database over the same folder has its own cache, so the noise is really painted
  // again. Loading from the first one would just return the same object.
  AssetDatabase again(assets.root());
  EXPECT_EQ(again.load<Texture>("noise.json")->rgba, noise->rgba) << "the same seed, the same pattern";

  // Two columns by two storeys in 20x20 px, every window lit, a door on the ground floor.
  assets.write("facade.json", R"({"type": "texture", "recipe": "facade", "width": 20, "height": 20, "columns": 2,
                                  "rows": 2, "colors": ["#808080", "#000080", "#ffff00"], "lit": 1, "door": true})");
  auto facade = db().load<Texture>("facade.json");
  // Each window cell is 10 x 10 pixels. Pixel (0, 15) is at the left edge of the upper storey,
  // where 80 in hex gives the wall's 128.
  EXPECT_EQ(pixel(*facade, 0, 15)[0], 128) << "wall beside the windows";
  EXPECT_EQ(pixel(*facade, 3, 16)[0], 255) << "a lit upper window (column 0)";
  EXPECT_LT(pixel(*facade, 3, 16)[2], 20) << "yellow, with a little sky reflected";
  // Column 1 covers x from 10 to 19 and counts as the middle of two columns. A lit pane here would
  // have a green value near 255.
  EXPECT_LT(pixel(*facade, 14, 4)[1], 128) << "the door in the ground floor's middle column is darker than a lit pane";
  assets.write("facade-bad.json", R"({"type": "texture", "recipe": "facade", "colors": ["#808080"]})");
  try {
    db().load<Texture>("facade-bad.json");
    ADD_FAILURE() << "one colour is not a facade";
  } catch (const DataError& e) {
    EXPECT_NE(e.message().find("expected two or three colours"), std::string::npos) << e.message();
  }
}

TEST_F(AssetDatabaseTest, TextLabelsAreDrawnWithTheFont) {
  // Other recipes refer to this font by its asset path, while the font's own file key takes a bare
  // file name.
  assets.write("fonts/sans.json", R"({"type": "font", "file": "DejaVuSans.ttf", "size": 32})");
  assets.write("label.json", R"({"type": "texture", "recipe": "text", "text": "Hi", "font": "fonts/sans.json",
                                 "color": "#ffffff", "padding": 2})");
  assets.write("wide.json", R"({"type": "texture", "recipe": "text", "text": "Hi there", "font": "fonts/sans.json"})");
  auto label = db().load<Texture>("label.json");
  auto wide = db().load<Texture>("wide.json");
  EXPECT_GE(label->height, 32);
  EXPECT_GT(wide->width, label->width) << "longer text, wider label";
  // covered counts pixels that are more than half opaque. border adds up the alpha in a frame 2
  // pixels wide, so even one faint pixel there makes it more than 0.
  int covered = 0, border = 0;
  for (int y = 0; y < label->height; ++y)
    for (int x = 0; x < label->width; ++x) {
      const uint8_t a = pixel(*label, x, y)[3];
      covered += a > 128;
      if (x < 2 || y < 2 || x >= label->width - 2 || y >= label->height - 2) border += a;
    }
  EXPECT_GT(covered, 40) << "the glyphs leave ink";
  EXPECT_EQ(border, 0) << "the padding stays clear";
  EXPECT_EQ(db().load<Font>("fonts/sans.json")->size, 32);
}

TEST_F(AssetDatabaseTest, PngFilesDecodeWithTheBottomRowFirst) {
  // 2x2: top row red, bottom row blue (PNG rows run from the top).
  const uint8_t rgba[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  int size = 0;
  // The 8 is the length of a row in bytes, 2 pixels of 4 bytes. The returned buffer belongs to the
  // caller, so it is copied into the file and then released with STBIW_FREE.
  unsigned char* png = stbi_write_png_to_mem(rgba, 8, 2, 2, 4, &size);
  ASSERT_NE(png, nullptr);
  assets.writeBytes("textures/flag.png", std::vector<uint8_t>(png, png + size));
  STBIW_FREE(png);
  // The image is named from the assets folder and not from the recipe's own folder, although both
  // files lie in textures.
  assets.write("textures/flag.json", R"({"type": "texture", "recipe": "image", "file": "textures/flag.png", "filter": "nearest"})");
  // The name ends in .png, so the PNG loader is chosen and must refuse the contents.
  assets.write("textures/fake.png", "not a png");

  auto flag = db().load<Texture>("textures/flag.png");
  ASSERT_EQ(flag->width, 2);
  ASSERT_EQ(flag->height, 2);
  EXPECT_EQ(pixel(*flag, 0, 0)[2], 255) << "row 0 is the bottom (blue)";
  EXPECT_EQ(pixel(*flag, 1, 1)[0], 255) << "the top row is red";
  auto viaRecipe = db().load<Texture>("textures/flag.json");
  // Both ways decode the same pixels, and the recipe adds settings such as the filter, which a
  // bare PNG cannot carry.
  EXPECT_EQ(viaRecipe->rgba, flag->rgba);
  EXPECT_EQ(viaRecipe->filter, TextureFilter::Nearest);
  EXPECT_NE(errorOf(db(), "textures/fake.png").find("Cannot load textures/fake.png: not a PNG image stb_image can read"),
            std::string::npos);
}

TEST_F(AssetDatabaseTest, MaterialsSpritesSkinsAndFontsShareTheAssetsTheyName) {
  assets.write("textures/t.json", R"({"type": "texture", "recipe": "solid", "width": 16, "height": 8})");
  assets.write("fonts/f.json", R"({"type": "font", "file": "DejaVuSans.ttf"})");
  assets.write("m.json", R"({"type": "material", "shader": "unlit", "color": [1, 0, 0], "mainTexture": "textures/t.json",
                             "floats": {"glossiness": 0.5}, "colors": {"emission": "#00ff00"}})");
  assets.write("s.json", R"({"type": "sprite", "texture": "textures/t.json", "rect": [0, 0, 8, 8], "pivot": [0, 1]})");
  // The rectangle would reach x = 10 + 8 = 18 in a texture 16 wide.
  assets.write("s2.json", R"({"type": "sprite", "texture": "textures/t.json", "rect": [10, 0, 8, 8]})");
  assets.write("skin.json", R"({"type": "guiSkin", "font": "fonts/f.json", "fontSize": 20, "textColor": "#ff0000",
                                "boxBackground": "textures/t.json"})");
  assets.write("badfont.json", R"({"type": "font", "file": "../../etc/passwd"})");
  assets.write("nofont.json", R"({"type": "font", "file": "NoSuchFont.ttf"})");

  // Comparing pointers shows that material, sprite and skin hold this one texture and not copies
  // with equal pixels.
  auto texture = db().load<Texture>("textures/t.json");
  auto material = db().load<Material>("m.json");
  EXPECT_EQ(material->shader, "unlit");
  // Three numbers make an opaque colour, with alpha filled in as 1.
  EXPECT_EQ(material->color, Color(1, 0, 0, 1));
  EXPECT_EQ(material->mainTexture, texture);
  EXPECT_FLOAT_EQ(material->floats.at("glossiness"), 0.5f);
  EXPECT_EQ(material->colors.at("emission"), Color(0, 1, 0, 1));
  auto sprite = db().load<Sprite>("s.json");
  EXPECT_EQ(sprite->texture, texture);
  EXPECT_EQ(sprite->rect, Rect(0, 0, 8, 8));
  EXPECT_EQ(sprite->pivot, Vector2(0, 1));
  EXPECT_EQ(errorOf(db(), "s2.json"),
            "Cannot load s2.json at /rect: the rectangle must lie inside the 16 x 8 texture and not be empty");
  auto skin = db().load<GuiSkin>("skin.json");
  EXPECT_EQ(skin->font, db().load<Font>("fonts/f.json"));
  EXPECT_EQ(skin->fontSize, 20);
  EXPECT_EQ(skin->boxBackground, texture);
  // A bare font name is looked up in the system's font folder, so this test needs the DejaVu fonts
  // installed there.
  EXPECT_EQ(skin->font->file, std::filesystem::path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  EXPECT_NE(errorOf(db(), "badfont.json").find("at /file: expected the bare name of a .ttf file"), std::string::npos);
  EXPECT_NE(errorOf(db(), "nofont.json").find("at /file: missing file: there is no font"), std::string::npos);
}

TEST_F(AssetDatabaseTest, AnimationClipsKeepTheirTracksAndRefuseKeysOutOfOrder) {
  // Rotation keys are written as three angles, while the clip's name is left out to see what it
  // falls back on.
  assets.write("anim/walk.json", R"({"type": "animationClip", "length": 2, "loop": true, "tracks": [
    {"path": "Arm/Hand", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 1, 0]}],
     "rotation": [{"time": 1, "value": [0, 90, 0]}]}]})");
  // The second key lies before the first, and the error points at that later key, /scale/1/time.
  assets.write("anim/bad.json", R"({"type": "animationClip", "length": 1, "tracks": [
    {"scale": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 0.25, "value": [2, 2, 2]}]}]})");
  // A single key has no order to break, so what is refused here is a time of 3 in a clip 1 s long.
  assets.write("anim/late.json", R"({"type": "animationClip", "length": 1, "tracks": [
    {"scale": [{"time": 3, "value": [1, 1, 1]}]}]})");
  auto clip = db().load<AnimationClip>("anim/walk.json");
  EXPECT_EQ(clip->name, "walk") << "named after its file unless given";
  EXPECT_FLOAT_EQ(clip->length, 2);
  EXPECT_TRUE(clip->loop);
  // The checks below index into the tracks and keys, so a wrong count has to end the test here.
  ASSERT_EQ(clip->tracks.size(), 1u);
  EXPECT_EQ(clip->tracks[0].path, "Arm/Hand");
  ASSERT_EQ(clip->tracks[0].position.size(), 2u);
  EXPECT_EQ(clip->tracks[0].position[1].value, Vector3(0, 1, 0));
  EXPECT_FLOAT_EQ(clip->tracks[0].rotation[0].time, 1);
  EXPECT_EQ(errorOf(db(), "anim/bad.json"), "Cannot load anim/bad.json at /tracks/0/scale/1/time: key times must rise within a track");
  EXPECT_EQ(errorOf(db(), "anim/late.json"),
            "Cannot load anim/late.json at /tracks/0/scale/0/time: expected a time from 0 to the clip's length 1 s, got the "
            "number 3");
}

TEST_F(AssetDatabaseTest, SoundRecipesFollowTheirPitchAndEnvelope) {
  // At 44100 samples a second, 441 Hz gives exactly 100 samples a period, and the 441 periods fit
  // the duration of 1 s.
  assets.write("tone.json", R"({"type": "audioClip", "recipe": "tone", "frequency": 441, "duration": 1, "sampleRate": 44100,
                                "volume": 0.5, "attack": 0.1, "decay": 0.2})");
  assets.write("noise.json", R"({"type": "audioClip", "recipe": "noise", "duration": 0.5, "volume": 1, "attack": 0, "decay": 0})");
  assets.write("sweep.json", R"({"type": "audioClip", "recipe": "sweep", "from": 1000, "to": 100, "duration": 1,
                                 "sampleRate": 20000, "attack": 0, "decay": 0})");
  auto tone = db().load<AudioClip>("tone.json");
  EXPECT_EQ(tone->sampleRate, 44100);
  EXPECT_NEAR(tone->length(), 1.0f, 1e-4);
  int crossings = 0;
  // Each change of sign between neighbouring samples adds one. The loop starts at 1 because it
  // looks back one sample.
  for (size_t i = 1; i < tone->samples.size(); ++i) crossings += (tone->samples[i - 1] < 0) != (tone->samples[i] < 0);
  EXPECT_NEAR(crossings, 2 * 441, 4) << "a 441 Hz tone crosses zero twice a period";
  float peak = 0, early = 0;
  for (size_t i = 0; i < tone->samples.size(); ++i) {
    peak = std::max(peak, std::fabs(tone->samples[i]));
    // The first 441 samples are 10 ms, a tenth of the attack, so the volume has reached at most
    // 0.1 * 0.5 = 0.05 there.
    if (i < 441) early = std::max(early, std::fabs(tone->samples[i]));
  }
  EXPECT_NEAR(peak, 0.5f, 0.01f);
  EXPECT_LT(early, 0.06f) << "the first 10 ms are still in the 100 ms attack";
  EXPECT_LT(std::fabs(tone->samples.back()), 0.01f) << "the decay ends in silence";

  auto noise = db().load<AudioClip>("noise.json");
  float lo = 0, hi = 0;
  for (float s : noise->samples) {
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  // At volume 1 the noise should use nearly the whole range, and half a second of samples is
  // plenty to come close to both ends.
  EXPECT_LT(lo, -0.9f);
  EXPECT_GT(hi, 0.9f);
  EXPECT_GE(lo, -1.0f);

  auto sweep = db().load<AudioClip>("sweep.json");
  // Counts sign changes between two sample positions, with the upper one left out.
  auto crossingsIn = [&](size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (sweep->samples[i - 1] < 0) != (sweep->samples[i] < 0);
    return n;
  };
  // Each window is 2000 samples, or 0.1 s. Near 1000 Hz that gives almost 200 crossings, near 100
  // Hz little more than 20, so a factor of 3 leaves room for the shape of the sweep.
  EXPECT_GT(crossingsIn(0, 2000), 3 * crossingsIn(18000, 20000)) << "the pitch falls";
}

TEST_F(AssetDatabaseTest, WavFilesOfCommonFormatsDecode) {
  // Builds a complete WAV file in memory: the RIFF header, a 16 byte "fmt " chunk and the "data"
  // chunk. The caller passes the sample bytes already encoded, so formats the loader must refuse
  // can be made too.
  auto wav = [](uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b;
    // WAV numbers are stored with the lowest byte first, so the shifts start at 0.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { b.push_back(static_cast<uint8_t>(v)); b.push_back(static_cast<uint8_t>(v >> 8)); };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36, plus the samples.
    put32(static_cast<uint32_t>(36 + data.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(format);
    put16(channels);
    put32(rate);
    // Bytes per second come first, then bytes per frame over all channels. Stereo with 16 bits at
    // 22050 gives 88200 and 4.
    put32(rate * channels * bits / 8);
    put16(static_cast<uint16_t>(channels * bits / 8));
    put16(bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
  };
  // Stereo 16-bit: left full scale positive, right full scale negative, then silence.
  assets.writeBytes("s16.wav", wav(1, 2, 22050, 16, {0xFF, 0x7F, 0x00, 0x80, 0, 0, 0, 0}));
  // Samples of 8 bits are unsigned with silence at 128, so 0 becomes -1 and 255 becomes 127/128,
  // just short of 1.
  assets.writeBytes("u8.wav", wav(1, 1, 8000, 8, {0, 128, 255}));
  // The file is well formed, so it is the format number alone that has it refused.
  assets.writeBytes("mu.wav", wav(7, 1, 8000, 8, {0, 1}));
  // The RIFF and WAVE marks are in place but no chunk can be found after them, which has to end in
  // an error and not in an empty clip.
  assets.write("junk.wav", "RIFF....WAVEjunk");
  auto s16 = db().load<AudioClip>("s16.wav");
  EXPECT_EQ(s16->channels, 2);
  EXPECT_EQ(s16->sampleRate, 22050);
  ASSERT_EQ(s16->samples.size(), 4u);
  // The bytes FF 7F are 32767, and divided by 32768 that falls just short of 1, hence the
  // tolerance. 00 80 is -32768 and gives -1 exactly.
  EXPECT_NEAR(s16->samples[0], 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(s16->samples[1], -1.0f);
  EXPECT_FLOAT_EQ(s16->samples[2], 0.0f);
  // Length counts frames, not single samples: 4 samples on 2 channels last 2 / 22050 s.
  EXPECT_NEAR(s16->length(), 2.0f / 22050, 1e-7);
  auto u8 = db().load<AudioClip>("u8.wav");
  EXPECT_EQ(u8->samples, (std::vector<float>{-1.0f, 0.0f, 127.0f / 128.0f}));
  EXPECT_EQ(errorOf(db(), "mu.wav"),
            "Cannot load mu.wav: format 7 with 8 bits; only PCM (8, 16, 24, 32 bits) and 32-bit float are read");
  EXPECT_EQ(errorOf(db(), "junk.wav"), "Cannot load junk.wav: no \"fmt \" or \"data\" chunk");
}

}  // namespace
}  // namespace quench
