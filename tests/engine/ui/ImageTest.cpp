/*
 * Checks what an image hands to the painter: which kind of call, which rectangle and which part of
 * the texture. A recording painter stands in for the real one, and a helper clears it, runs one
 * frame and returns that frame's calls. Layout works with y up while painter rectangles have y
 * down, so expected positions are flipped between the two. Fill amounts, radial sweeps, bars,
 * aspect fitting and canvas order are tested on one image in the middle of the screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace quench::testing {
namespace {

class ImageTest : public UiFixture {
 protected:
  // Anchored to the lower-left corner at (640, 360) with a size of 100x100, the image covers 590
  // to 690 across and 310 to 410 down on a 1280x720 screen. The expected numbers in the tests come
  // from this.
  ImageTest() : root(canvas("Canvas")), image(element("Bar", root, {0, 0}, {640, 360}, {100, 100}).addComponent<Image>()) {
    image.type = ImageType::Filled;
  }

  // Returns a copy, so a result stays valid after the next call clears the painter.
  std::vector<RecordingPainter::Call> drawn() {
    painter.clear();
    h.frames(1);
    return painter.calls();
  }

  GameObject& root;
  Image& image;
};

TEST_F(ImageTest, FillAmountIsClampedWhenSet) {
  const std::pair<float, float> cases[] = {{1.5f, 1}, {-0.2f, 0}, {0.3f, 0.3f}, {0, 0}, {1, 1}};
  for (auto [set, expected] : cases) {
    image.setFillAmount(set);
    EXPECT_EQ(image.fillAmount(), expected) << "set " << set;
  }
  // Through its description, as a UI binding or a script sets it.
  const MethodInfo* m = typeOf<Image>().findMethod("SetFillAmount");
  ASSERT_NE(m, nullptr);
  // The described method must clamp just as the direct setter does: 2 becomes 1.
  m->invoke(image, MethodArg{2.0f});
  EXPECT_EQ(image.fillAmount(), 1);
}

// The area of the triangles, in square pixels.
float area(const std::vector<PaintVertex>& v) {
  float sum = 0;
  // Takes three vertices per triangle; writing the bound as i + 2 avoids an unsigned wrap-around
  // when the list is empty. Half the cross product of two sides is the area: (0, 0), (10, 0), (0,
  // 10) gives 100 / 2 = 50. The absolute value makes the winding irrelevant, and overlapping
  // triangles count twice, so they would show as too large an area.
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return sum;
}

struct RadialCase {
  float amount;
  // In the cases below 0 starts at the bottom, 1 at the right, 2 at the top and 3 at the left.
  int origin;
  bool clockwise;
  Vector2 side;  // the direction, from the centre on screen (y down), where the fill lies
};

class RadialFill : public ImageTest, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(RadialFill, DrawsTheSweptPartOfTheRectangle) {
  const RadialCase& c = GetParam();
  image.fillMethod = FillMethod::Radial360;
  image.fillOrigin = c.origin;
  image.fillClockwise = c.clockwise;
  image.setFillAmount(c.amount);
  auto calls = drawn();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].kind, RecordingPainter::Kind::Triangles);
  const auto& v = calls[0].vertices;
  ASSERT_EQ(v.size() % 3, 0u);
  // A 100x100 image at the screen's centre (640, 360): each eighth of a turn is an eighth of it.
  EXPECT_NEAR(area(v), c.amount * 10000, 0.5f);
  Vector2 mean;
  for (const PaintVertex& p : v) {
    EXPECT_GE(p.position.x, 590 - 1e-3f);
    EXPECT_LE(p.position.x, 690 + 1e-3f);
    EXPECT_GE(p.position.y, 310 - 1e-3f);
    EXPECT_LE(p.position.y, 410 + 1e-3f);
    // The texture follows the shape: u across, v up (screen y down).
    EXPECT_NEAR(p.uv.x, (p.position.x - 590) / 100, 1e-4f);
    EXPECT_NEAR(p.uv.y, (410 - p.position.y) / 100, 1e-4f);
    mean += p.position;
  }
  // The plain average of the vertices, taken from the image's centre, points roughly to the filled
  // side. A dot product above 0.9 allows about 26 degrees of error, which is loose because
  // vertices are not weighted by area, yet tight enough to tell the quarters apart.
  mean = mean / static_cast<float>(v.size()) - Vector2{640, 360};
  EXPECT_GT(Vector2::dot(mean.normalized(), c.side), 0.9f) << mean.x << ", " << mean.y;
}

// For the eighth of a turn, 0.3927 is pi / 8, the middle of the 45 degrees swept clockwise from
// the right, which lies below the horizontal on screen. The half from the left goes over the top,
// so its direction is straight up.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, RadialFill,
    ::testing::Values(
        // From the top, clockwise, a quarter: the upper-right quarter (screen y is down).
        RadialCase{0.25f, 2, true, Vector2{1, -1}.normalized()},
        RadialCase{0.25f, 2, false, Vector2{-1, -1}.normalized()},
        RadialCase{0.25f, 0, true, Vector2{-1, 1}.normalized()},
        RadialCase{0.125f, 1, true, Vector2{std::cos(0.3927f), std::sin(0.3927f)}},
        RadialCase{0.5f, 3, true, Vector2{0, -1}},
        RadialCase{0.75f, 0, false, Vector2{1, -1}.normalized()}));  // all but the lower-left

TEST_F(ImageTest, AnEmptyFillDrawsNothingAndAFullOneTheWholeImage) {
  image.fillMethod = FillMethod::Radial360;
  image.setFillAmount(0);
  EXPECT_TRUE(drawn().empty());
  image.setFillAmount(1);
  auto calls = drawn();
  ASSERT_EQ(calls.size(), 1u);
  // A full radial fill is expected as one ordinary image call, not as triangles.
  EXPECT_EQ(calls[0].kind, RecordingPainter::Kind::Image);
  EXPECT_EQ(calls[0].rect, (Rect{590, 310, 100, 100}));
}

TEST_F(ImageTest, BarFillsGrowFromTheirOrigin) {
  struct Case {
    FillMethod method;
    int origin;
    Rect rect;  // painter space, y down
    Rect uv;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, {590, 310, 30, 100}, {0, 0, 0.3f, 1}},
      {FillMethod::Horizontal, 1, {660, 310, 30, 100}, {0.7f, 0, 0.3f, 1}},
      {FillMethod::Vertical, 0, {590, 380, 100, 30}, {0, 0, 1, 0.3f}},
      {FillMethod::Vertical, 1, {590, 310, 100, 30}, {0, 0.7f, 1, 0.3f}},
  };
  // 0.3 of 100 pixels is 30. From the right the bar starts at 690 - 30 = 660 and its texture at 1
  // - 0.3 = 0.7, so the picture is cut off, not squeezed. From the bottom it starts at 410 - 30 =
  // 380 in painter space, while its texture starts at 0, because v runs upwards.
  image.setFillAmount(0.3f);
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    auto calls = drawn();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].rect.x, c.rect.x, 1e-3f);
    EXPECT_NEAR(calls[0].rect.y, c.rect.y, 1e-3f);
    EXPECT_NEAR(calls[0].rect.width, c.rect.width, 1e-3f);
    EXPECT_NEAR(calls[0].rect.height, c.rect.height, 1e-3f);
    EXPECT_NEAR(calls[0].uv.x, c.uv.x, 1e-5f);
    EXPECT_NEAR(calls[0].uv.y, c.uv.y, 1e-5f);
    EXPECT_NEAR(calls[0].uv.width, c.uv.width, 1e-5f);
    EXPECT_NEAR(calls[0].uv.height, c.uv.height, 1e-5f);
  }
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideByThePivot) {
  auto texture = std::make_shared<Texture>();
  texture->width = 200;
  texture->height = 100;
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  image.sprite = sprite;
  // Replaces the filled type set by the fixture, so no fill affects the rectangle.
  image.type = ImageType::Simple;
  image.preserveAspect = true;
  auto calls = drawn();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].texture, texture.get());
  // The 200x100 texture is twice as wide as high, so in a 100x100 box the width limits it and the
  // height becomes 50. The 50 pixels left over are split evenly by the centred pivot: 310 + 25 =
  // 335.
  EXPECT_EQ(calls[0].rect, (Rect{590, 335, 100, 50}));
}

TEST_F(ImageTest, CanvasesDrawInOrderAndOnlyWhatIsActiveAndEnabled) {
  GameObject& top = canvas("Top", 2);
  Text& label = element("Label", top, {0.5f, 0.5f}, {0, 0}, {300, 40}).addComponent<Text>();
  label.text = "Mission 1";
  label.fontSize = 20;
  // 1920x1080 is 1.5 times the 1280x720 reference, so the font goes from 20 to 30 and the 300x40
  // label to 450x60. Centred on (960, 540), it starts at 960 - 225 = 735 and 540 - 30 = 510.
  setScreen(1920, 1080);
  auto calls = drawn();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, RecordingPainter::Kind::Image);
  EXPECT_EQ(calls[1].kind, RecordingPainter::Kind::Text);
  EXPECT_EQ(calls[1].text, "Mission 1");
  EXPECT_FLOAT_EQ(calls[1].sizePx, 30) << "text scales with its canvas";
  EXPECT_EQ(calls[1].rect, (Rect{735, 510, 450, 60}));

  // Changing the order on a live canvas must take effect in the next frame: the label's canvas now
  // sorts first, so its text is drawn before the image.
  top.getComponent<Canvas>()->sortingOrder = -1;
  calls = drawn();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, RecordingPainter::Kind::Text);

  // One element is hidden through its object and the other through its component, and either way
  // must keep it from being drawn.
  label.gameObject().setActive(false);
  image.setEnabled(false);
  EXPECT_TRUE(drawn().empty());
}

}  // namespace
}  // namespace quench::testing
