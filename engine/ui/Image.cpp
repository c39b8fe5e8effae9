/*
 * Draws a sprite or a plain coloured rectangle, whole or partly filled. The element's pixel
 * rectangle is first shrunk to the sprite's aspect if asked, then it and the uv rectangle are cut
 * by the same fraction, so a partial fill crops the picture instead of squeezing it. Straight
 * fills stay a single rectangle, while a partial radial fill becomes a triangle fan. Positions are
 * y up until the last step, which flips them for the painter.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/screen/Painter.h"

namespace quench {

QUENCH_COMPONENT_BASE(Image, Graphic) {
  type.field("sprite", &Image::sprite);
  type.field("type", &Image::type).names({"Simple", "Filled"});
  type.field("fillMethod", &Image::fillMethod).names({"Horizontal", "Vertical", "Radial360"});
  type.field("fillOrigin", &Image::fillOrigin).range(0, 3);
  type.field("fillClockwise", &Image::fillClockwise);
  type.field("fillAmount", Image::fillAmountMember()).range(0, 1);
  type.field("preserveAspect", &Image::preserveAspect);
  type.method("SetFillAmount", &Image::setFillAmount);
}

namespace {

// uv of the sprite's rectangle inside its texture; the whole texture without one.
Rect spriteUv(const Sprite* sprite) {
  const Texture* t = sprite ? sprite->texture.get() : nullptr;
  // Checked before the divisions below, so a texture without a size never divides by zero.
  if (!t || t->width <= 0 || t->height <= 0 || sprite->rect.width <= 0 || sprite->rect.height <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
  return {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
}

// (px) the sprite's own size, or nothing to keep when it has none.
Vector2 spriteSize(const Sprite* sprite) {
  if (!sprite) return {};
  if (sprite->rect.width > 0 && sprite->rect.height > 0) return sprite->rect.size();
  if (const Texture* t = sprite->texture.get()) return {static_cast<float>(t->width), static_cast<float>(t->height)};
  return {};
}

// The point where a ray from the centre of the square -1..1 at `degrees` leaves it.
Vector2 squareEdge(float degrees) {
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  // Dividing by the larger part puts it at exactly 1 or -1: 30 degrees gives (0.87, 0.5) / 0.87,
  // about (1, 0.58). It cannot be zero, as sine and cosine never vanish together.
  const float m = std::max(std::fabs(c), std::fabs(s));
  return {c / m, s / m};
}

}  // namespace

void Image::draw(Painter& painter, const RectTransform::Layout& layout, Vector2 screen) const {
  Rect px = layout.pixelRect();
  Rect uv = spriteUv(sprite.get());
  const Texture* texture = sprite ? sprite->texture.get() : nullptr;
  const Color c = drawColor();

  if (preserveAspect) {
    const Vector2 size = spriteSize(sprite.get());
    if (size.x > 0 && size.y > 0 && px.width > 0 && px.height > 0) {
      const RectTransform* rt = getComponent<RectTransform>();
      const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
      const float spriteRatio = size.x / size.y;
      // Too wide: the height stays and the pivot shares out the spare width. A square sprite in a
      // 200 by 100 rectangle becomes 100 wide, and pivot 0.5 moves it 50 to the right.
      if (px.width / px.height > spriteRatio) {
        const float old = px.width;
        px.width = px.height * spriteRatio;
        px.x += (old - px.width) * pivot.x;
      } else {
        const float old = px.height;
        px.height = px.width / spriteRatio;
        px.y += (old - px.height) * pivot.y;
      }
    }
  }

  // A full radial fill also ends here, so no fan is built for it.
  if (type == ImageType::Simple || fillAmount() >= 1.0f) {
    painter.drawImage(toPainter(px, screen.y), texture, uv, c);
    return;
  }
  const float f = fillAmount();
  if (f <= 0) return;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // Filling from the far edge moves the start too: at 0.25, a rectangle at x 100 and 200 wide
      // starts at 250 and ends up 50 wide. The shift needs the full width, so it comes before the
      // shrink.
      if (fillOrigin == 1) {
        px.x += px.width * (1 - f);
        uv.x += uv.width * (1 - f);
      }
      px.width *= f;
      uv.width *= f;
      painter.drawImage(toPainter(px, screen.y), texture, uv, c);
      break;
    case FillMethod::Vertical:
      if (fillOrigin == 1) {
        px.y += px.height * (1 - f);
        uv.y += uv.height * (1 - f);
      }
      px.height *= f;
      uv.height *= f;
      painter.drawImage(toPainter(px, screen.y), texture, uv, c);
      break;
    case FillMethod::Radial360:
      drawRadial(painter, px, uv, c, screen.y);
      break;
  }
}

void Image::drawRadial(Painter& painter, const Rect& px, const Rect& uv, Color c, float screenHeight) const {
  // A fan from the centre, swept in the square -1..1 and stretched onto the rectangle, so the
  // edge of the fill runs straight along the rectangle's sides and through its corners.
  static constexpr std::array<float, 4> kOriginAngles = {-90, 0, 90, 180};  // bottom, right, top, left
  const float start = kOriginAngles[static_cast<size_t>(std::clamp(fillOrigin, 0, 3))];
  const float sweep = fillAmount() * 360.0f;
  const float dir = fillClockwise ? -1.0f : 1.0f;

  std::vector<float> offsets = {0};
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // How far the sweep travels before it meets this corner. From the top (90), clockwise, at half
    // fill, corners 45 and 315 give 45 and 135, inside the sweep of 180; corners 135 and 225 give
    // 315 and 225 and are dropped.
    const float t = wrapAngle360((corner - start) * dir);
    if (t > 0 && t < sweep) offsets.push_back(t);
  }
  std::sort(offsets.begin(), offsets.end());
  // Larger than the corners kept above, so the list stays in order without another sort.
  offsets.push_back(sweep);

  auto vertex = [&](Vector2 q) {
    const Vector2 k{(q.x + 1) * 0.5f, (q.y + 1) * 0.5f};
    PaintVertex v;
    v.position = {px.x + k.x * px.width, screenHeight - (px.y + k.y * px.height)};
    v.uv = {uv.x + k.x * uv.width, uv.y + k.y * uv.height};
    v.color = c;
    return v;
  };
  const PaintVertex centre = vertex({0, 0});
  std::vector<PaintVertex> tris;
  tris.reserve((offsets.size() - 1) * 3);
  for (size_t i = 0; i + 1 < offsets.size(); ++i) {
    tris.push_back(centre);
    tris.push_back(vertex(squareEdge(start + dir * offsets[i])));
    tris.push_back(vertex(squareEdge(start + dir * offsets[i + 1])));
  }
  painter.drawTriangles(tris, sprite ? sprite->texture.get() : nullptr);
}

}  // namespace quench
