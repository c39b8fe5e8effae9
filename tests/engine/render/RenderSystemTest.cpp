// Draws real frames with OpenGL and reads the pixels back. Needs a display: run the tests
// under xvfb-run (Mesa's llvmpipe); without one they are skipped.
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenshotWriter.h"
#include "engine/render/TextMesh.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

struct Rgb {
  int r, g, b;
};

// Each test builds a scene in h, calls draw() and reads the captured frame through at(),
// litPixels() or pixels_ itself. The renderer belongs to the world; renderer_ only points at it.
class RenderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // missingDisplay() returns the reason, or an empty string when there is a display. Skipping
    // here leaves renderer_ null, and the test body does not run.
    if (std::string why = Window::missingDisplay(); !why.empty()) GTEST_SKIP() << why;
    WindowOptions o;
    o.width = 160;
    o.height = 120;
    o.vsync = false;
    std::string error;
    window_ = Window::open(o, error);
    if (!window_) GTEST_SKIP() << error;
    renderer_ = &h.world().addSystem<RenderSystem>();
    ASSERT_TRUE(renderer_->init());
    // No ambient light: what is lit comes from the lights alone.
    h.object("settings").addComponent<RenderSettings>().ambientLight = Color::black();
  }
  void TearDown() override {
    // GoogleTest calls this after a skipped SetUp() too, hence the null check. The shutdown
    // belongs here, while the window is still open: window_ is destroyed before h, which holds the
    // render system.
    if (renderer_) renderer_->shutdown();
  }

  // Clears to a solid colour instead of the sky, so a pixel that nothing covers has a known value.
  Camera& camera(Vector3 pos, Color background = Color::black(), float depth = 0) {
    GameObject& go = h.object("camera");
    go.transform().setPosition(pos);
    Camera& c = go.addComponent<Camera>();
    c.clearFlags = CameraClearFlags::SolidColor;
    c.backgroundColor = background;
    c.depth = depth;
    return c;
  }
  MeshRenderer& cube(Vector3 pos, AssetRef<Material> m) {
    GameObject& go = h.object("cube");
    go.transform().setPosition(pos);
    MeshRenderer& r = go.addComponent<MeshRenderer>();
    r.mesh = PrimitiveType::Cube;
    r.material = std::move(m);
    return r;
  }
  static AssetRef<Material> material(Color c, const char* shader) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->shader = shader;
    m->floats["_Glossiness"] = 0;
    return m;
  }
  // Draws one frame; `paint` runs in the 2D pass.
  void draw(const std::function<void(Painter&)>& paint = {}) {
    // Asked for on each draw, because the drawable size can differ from the 160 by 120 requested,
    // for instance on a high-density screen.
    size_ = window_->drawableSize();
    // The order matters: the world's frame and the 2D painting both happen between beginFrame()
    // and endFrame(), and endFrame() draws the world.
    renderer_->beginFrame(size_, 1.0f / 60.0f);
    h.frames(1);
    if (paint) paint(renderer_->painter());
    renderer_->endFrame(h.world());
    // Captured before the swap, after which OpenGL leaves the back buffer's contents undefined.
    pixels_ = ScreenshotWriter::capture(width(), height());
    window_->swap();
  }
  int width() const { return static_cast<int>(size_.x); }
  int height() const { return static_cast<int>(size_.y); }
  // (x, y) from the top-left, in 0..1 of the frame.
  Rgb at(float fx, float fy) const {
    // The min keeps a fraction of 1 inside the frame. At a width of 160, 0.98 gives column 156.
    const int x = std::min(width() - 1, static_cast<int>(fx * static_cast<float>(width())));
    const int y = std::min(height() - 1, static_cast<int>(fy * static_cast<float>(height())));
    // Four bytes a pixel, rows from the top down: in a 160-wide frame (80, 60) starts at byte (60
    // * 160 + 80) * 4 = 38720.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  int litPixels() const {
    int n = 0;
    // A pixel counts as lit when its channels add up to more than 60, so nearly black ones such as
    // (20, 20, 20) are left out.
    for (size_t i = 0; i < pixels_.size(); i += 4) n += (pixels_[i] + pixels_[i + 1] + pixels_[i + 2]) > 60;
    return n;
  }

  testing::Harness h;
  std::unique_ptr<Window> window_;
  RenderSystem* renderer_ = nullptr;
  Vector2 size_;
  std::vector<uint8_t> pixels_;
};

TEST_F(RenderSystemTest, RedCubeOnBlack) {
  camera({0, 0, -3});
  cube({0, 0, 0}, material(Color::red(), "unlit"));
  draw();
  Rgb centre = at(0.5f, 0.5f);
  EXPECT_EQ(centre.r, 255);
  EXPECT_EQ(centre.g, 0);
  EXPECT_EQ(centre.b, 0);
  for (auto [x, y] : {std::pair{0.02f, 0.02f}, {0.98f, 0.02f}, {0.02f, 0.98f}, {0.98f, 0.98f}}) {
    Rgb c = at(x, y);
    EXPECT_EQ(c.r + c.g + c.b, 0) << "corner " << x << "," << y;
  }
}

TEST_F(RenderSystemTest, OnlyTheFrontOfASurfaceIsDrawn) {
  // A quad faces -z: seen from -z it shows, from behind it is culled away.
  Camera& cam = camera({0, 0, -2});
  GameObject& quad = h.object("quad");
  MeshRenderer& r = quad.addComponent<MeshRenderer>();
  r.mesh = PrimitiveType::Quad;
  r.material = material(Color::red(), "unlit");
  draw();
  EXPECT_EQ(at(0.5f, 0.5f).r, 255);
  // The camera has to turn as well as move. Without the half turn it would look away from the
  // quad, and the pixel would be black even if back faces were drawn.
  cam.transform().setPosition({0, 0, 2});
  cam.transform().setEulerAngles({0, 180, 0});
  draw();
  EXPECT_EQ(at(0.5f, 0.5f).r, 0);
}

TEST_F(RenderSystemTest, LitFacesFollowTheLightsDirection) {
  struct Case {
    const char* name;
    Vector3 lightEuler;  ///< the light shines along its forward
    int minRed, maxRed;
  };
  const Case cases[] = {
      {"light from the camera's side", {0, 0, 0}, 200, 255},  // shines along +z onto the face at -z
      {"light from behind the cube", {0, 180, 0}, 0, 5},
      {"light from above, grazing the face", {90, 0, 0}, 0, 5},
  };
  camera({0, 0, -3});
  cube({0, 0, 0}, material(Color::red(), "lit"));
  Light& light = h.object("sun").addComponent<Light>();
  light.lightType = LightType::Directional;
  // Only the light's angles change between cases. The visible face has the normal -z: light along
  // +z meets it head-on, light along -z reaches the far side, and light straight down runs
  // parallel to it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    light.transform().setEulerAngles(c.lightEuler);
    draw();
    Rgb centre = at(0.5f, 0.5f);
    EXPECT_GE(centre.r, c.minRed);
    EXPECT_LE(centre.r, c.maxRed);
    EXPECT_LE(centre.g, 5);
  }
}

TEST_F(RenderSystemTest, ManyObjectsWithOneMaterialCostOneDrawCall) {
  camera({0, 0, -20});
  auto shared = material(Color::white(), "lit");
  // An 8 by 8 grid with x and y from -4 to 3. All the cubes share one Material object and one
  // mesh, which is what lets them form a single batch.
  for (int i = 0; i < 64; ++i) cube({static_cast<float>(i % 8) - 4, static_cast<float>(i / 8) - 4, 0}, shared);
  draw();
  EXPECT_EQ(renderer_->stats().meshBatches, 1u);
  EXPECT_EQ(renderer_->stats().meshInstances, 64u);
  cube({0, 0, 5}, material(Color::blue(), "lit"));
  draw();
  EXPECT_EQ(renderer_->stats().meshBatches, 2u);
  // Out of view: counted as culled, not drawn.
  cube({0, 0, -40}, shared);
  draw();
  // The 64 cubes of the grid and the blue one. The last cube, at z = -40, is behind the camera at
  // z = -20.
  EXPECT_EQ(renderer_->stats().meshInstances, 65u);
  EXPECT_EQ(renderer_->stats().culled, 1u);
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  // There are no objects here, so the background colour at a point tells which camera cleared it
  // last.
  Camera& full = camera({0, 0, -3}, Color::blue(), 0);
  Camera& right = camera({0, 0, -3}, Color::green(), 1);
  // The viewport is given in fractions of the frame: this one starts at half the width and covers
  // the right half at full height.
  right.viewportPosition = {0.5f, 0};
  right.viewportSize = {0.5f, 1};
  draw();
  EXPECT_GT(at(0.25f, 0.5f).b, 250);
  EXPECT_GT(at(0.75f, 0.5f).g, 250);
  // Drawn first, the right half is then covered by the full-screen camera.
  right.depth = -1;
  draw();
  EXPECT_GT(at(0.75f, 0.5f).b, 250);
  (void)full;
}

TEST_F(RenderSystemTest, TwoDPassDrawsOverTheSceneWithTheTopLeftOrigin) {
  camera({0, 0, -3});
  cube({0, 0, 0}, material(Color::red(), "unlit"));
  draw([&](Painter& p) {
    // In pixels from the top-left: x, y, width, height. In a 160 by 120 frame the sample at (0.05,
    // 0.05) is pixel (8, 6), well inside this box.
    p.drawImage({0, 0, 40, 30}, nullptr, {0, 0, 1, 1}, Color::green());
    // Over the cube in the middle: the UI covers the scene.
    p.drawImage({70, 50, 20, 20}, nullptr, {0, 0, 1, 1}, Color::white());
  });
  Rgb topLeft = at(0.05f, 0.05f);
  EXPECT_GT(topLeft.g, 250);
  EXPECT_EQ(topLeft.r, 0);
  EXPECT_EQ(at(0.05f, 0.95f).g, 0);  // the bottom-left corner stays black
  Rgb middle = at(0.5f, 0.5f);
  EXPECT_EQ(middle.r + middle.g + middle.b, 3 * 255);
}

TEST_F(RenderSystemTest, PainterShowsTexturesTopRowAtTheTop) {
  // A 1x2 texture: row 0 (the bottom) red, row 1 (the top) blue.
  Texture t;
  t.width = 1;
  t.height = 2;
  // Nearest keeps the two rows from blending, so the samples at a quarter and three quarters of
  // the height are pure blue and pure red.
  t.filter = TextureFilter::Nearest;
  t.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  camera({0, 0, -3});
  draw([&](Painter& p) { p.drawImage({0, 0, 160, 120}, &t, {0, 0, 1, 1}, Color::white()); });
  EXPECT_GT(at(0.5f, 0.25f).b, 250);
  EXPECT_GT(at(0.5f, 0.75f).r, 250);
}

TEST_F(RenderSystemTest, TextParticlesAndSkyLeaveMarks) {
  Camera& cam = camera({0, 0, -5});
  // An empty frame first shows that the background alone lights no pixel, so the later counts come
  // from what each step adds.
  draw();
  EXPECT_EQ(litPixels(), 0);

  TextMesh& label = h.object("label").addComponent<TextMesh>();
  label.text = "HP 100";
  label.characterSize = 1;
  draw();
  const int text = litPixels();
  EXPECT_GT(text, 50);
  // Hidden again, so the next count holds the particles alone.
  label.gameObject().setActive(false);

  h.world().addSystem<ParticleSimulation>();
  GameObject& fx = h.object("fx");
  ParticleSystem& ps = fx.addComponent<ParticleSystem>();
  // Without speed or emission of its own the system has just the 20 particles emitted below, and
  // they don't fly out of view.
  ps.startSpeed = 0;
  ps.emissionRate = 0;
  ps.emit(20);
  draw();
  EXPECT_GT(litPixels(), 50);
  EXPECT_GE(renderer_->stats().particles, 1u);

  ps.clear();
  cam.clearFlags = CameraClearFlags::Skybox;
  draw();
  EXPECT_EQ(litPixels(), width() * height());  // the sky fills the view
}

TEST_F(RenderSystemTest, LabelsFacingTheCameraReadTheSameFromBehindAndSideOn) {
  camera({0, 0, -5});
  TextMesh& label = h.object("label").addComponent<TextMesh>();
  label.text = "HP 50";
  label.characterSize = 1;
  draw();
  // A copy, because each draw() replaces pixels_. The comparisons below are byte for byte, so
  // turning the object must not move the label by even one pixel.
  const auto front = pixels_;
  ASSERT_GT(litPixels(), 50);
  for (float yaw : {90.0f, 180.0f}) {
    label.transform().setRotation(Quaternion::euler(0, yaw, 0));
    draw();
    EXPECT_EQ(pixels_, front) << "turned by " << yaw << " degrees, the label still faces the camera";
  }
  // The last turn of the loop, 180 degrees, is still in force, so the fixed label is now seen from
  // behind.
  label.faceCamera = false;
  draw();
  EXPECT_NE(pixels_, front) << "fixed to its object, the label reads mirrored from behind";
  label.transform().setRotation(Quaternion::euler(0, 90, 0));
  draw();
  // Flat text seen edge-on has no width. A few stray pixels are allowed.
  EXPECT_LT(litPixels(), 10) << "and edge-on from the side";
}

TEST_F(RenderSystemTest, TheBurstShaderSwellsCoolsAndErodesByItsParameters) {
  camera({0, 0, -4});
  auto m = material(Color::white(), "burst");
  // Equal weights that add up to exactly 1.
  m->colors["_ChannelFactor"] = {0.3333f, 0.3333f, 0.3334f, 0};
  m->colors["_Range"] = {0, 0, 0, 0};
  m->floats["_ClipRange"] = 1;
  GameObject& ball = h.object("burst");
  MeshRenderer& r = ball.addComponent<MeshRenderer>();
  r.mesh = PrimitiveType::Sphere;
  r.material = m;
  // Uses 30 where litPixels() uses 60, so the dim parts of the burst count as covered area too.
  const auto covered = [&] {
    int n = 0;
    for (size_t i = 0; i < pixels_.size(); i += 4) n += (pixels_[i] + pixels_[i + 1] + pixels_[i + 2]) > 30;
    return n;
  };
  draw();
  const Rgb hot = at(0.5f, 0.5f);
  EXPECT_GT(hot.r, 180) << "a fresh burst is bright in the middle";
  EXPECT_GE(hot.r, hot.g);
  EXPECT_GT(hot.r, hot.b + 60) << "fire colours, not a grey tint";
  const int fresh = covered();
  EXPECT_GT(fresh, 0);
  const std::vector<uint8_t> evenMix = pixels_;

  // The renderer shares this Material object, so a change here shows in the next draw. The changes
  // add up: the channel weights set now stay for the steps that follow.
  m->colors["_ChannelFactor"] = {1, 0, 0, 0};
  draw();
  EXPECT_NE(pixels_, evenMix) << "the channel weights pick the noise fields";

  // Only the first component of _Range moves from 0 to 1; the burst has to cover more pixels and
  // lose green in the middle.
  m->colors["_Range"] = {1, 0, 0, 0};
  draw();
  EXPECT_GT(covered(), fresh) << "it swells as the ramp runs";
  const Rgb cooler = at(0.5f, 0.5f);
  EXPECT_LT(cooler.g, hot.g) << "and cools toward red";

  m->floats["_ClipRange"] = -0.01f;
  draw();
  EXPECT_EQ(litPixels(), 0) << "a clip range below 0 has eaten it all";
}

TEST_F(RenderSystemTest, ScreenshotsAreWrittenAsPng) {
  camera({0, 0, -3}, Color::blue());
  cube({0, 0, 0}, material(Color::red(), "unlit"));
  draw();
  const auto file = std::filesystem::temp_directory_path() / "quench-render-test.png";
  std::string error;
  ASSERT_TRUE(ScreenshotWriter::writePng(file, width(), height(), pixels_, error)) << error;
  int w = 0, hh = 0, n = 0;
  // Asks for four channels whatever the file holds, so the data has the same layout as pixels_.
  unsigned char* data = stbi_load(file.c_str(), &w, &hh, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, width());
  EXPECT_EQ(hh, height());
  // PNG is lossless, so every byte must come back, alpha and row order included.
  EXPECT_TRUE(std::equal(pixels_.begin(), pixels_.end(), data));
  stbi_image_free(data);
  std::filesystem::remove(file);

  // The directory doesn't exist and can't be created under /proc, so the write has to fail, with
  // an error that names the path.
  EXPECT_FALSE(ScreenshotWriter::writePng("/proc/no-such-dir/x.png", width(), height(), pixels_, error));
  EXPECT_NE(error.find("/proc/no-such-dir/x.png"), std::string::npos);
}

}  // namespace
}  // namespace quench
