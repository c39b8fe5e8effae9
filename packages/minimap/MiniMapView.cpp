/*
 * Draws the minimap's frame and blips on the HUD and fits the map camera to the same rectangle.
 * lateUpdate() passes the controller the view's visibility and pixel area; draw() later reads the
 * controller's blips and places them in that area, so picture and blips coincide. The blips are
 * gathered into one triangle list, where order decides what lies on top.
 */
#include "packages/minimap/MiniMapView.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/screen/Painter.h"
#include "engine/ui/Canvas.h"
#include "engine/screen/Screen.h"

namespace quench::minimap {

QUENCH_COMPONENT_BASE(MiniMapView, Graphic) {
  type.field("controller", &MiniMapView::controller);
  type.field("blipSize", &MiniMapView::blipSize).unit("units");
  type.field("frameWidth", &MiniMapView::frameWidth).unit("units");
  type.field("frameColor", &MiniMapView::frameColor);
  type.field("playerColor", &MiniMapView::playerColor);
  type.field("enemyColor", &MiniMapView::enemyColor);
}

namespace {

constexpr int kDotSides = 12;

// A filled polygon around `c` (px, painter space), as a fan of triangles.
void dot(std::vector<PaintVertex>& out, Vector2 c, float radius, Color color) {
  for (int i = 0; i < kDotSides; ++i) {
    // Each side spans 30 degrees, and one side's end angle is the next one's start, so the fan
    // closes without gaps.
    const float a0 = 2 * kPi * static_cast<float>(i) / kDotSides, a1 = 2 * kPi * static_cast<float>(i + 1) / kDotSides;
    out.push_back({c, {}, color});
    out.push_back({{c.x + std::cos(a0) * radius, c.y + std::sin(a0) * radius}, {}, color});
    out.push_back({{c.x + std::cos(a1) * radius, c.y + std::sin(a1) * radius}, {}, color});
  }
}

// An arrow head pointing `heading` degrees clockwise from the screen's up.
void arrow(std::vector<PaintVertex>& out, Vector2 c, float size, float heading, Color color) {
  const float a = heading * kDegToRad;
  // Painter space is y down: the screen's up is -y.
  auto at = [&](float forward, float side) {
    // At heading 0 a forward of 10 gives (c.x, c.y - 10), up the screen; at heading 90 it gives
    // (c.x + 10, c.y), to the right.
    return Vector2{c.x + std::sin(a) * forward + std::cos(a) * side, c.y - std::cos(a) * forward + std::sin(a) * side};
  };
  // The notch lies ahead of the two rear corners (-0.25 against -0.6 of the size), so the back is
  // hollow. That shape is not convex, hence two triangles sharing the line from tip to notch.
  const Vector2 tip = at(size, 0), left = at(-size * 0.6f, -size * 0.7f), right = at(-size * 0.6f, size * 0.7f),
                notch = at(-size * 0.25f, 0);
  out.push_back({tip, {}, color});
  out.push_back({left, {}, color});
  out.push_back({notch, {}, color});
  out.push_back({tip, {}, color});
  out.push_back({notch, {}, color});
  out.push_back({right, {}, color});
}

}  // namespace

MiniMapController* MiniMapView::map() const {
  if (MiniMapController* c = controller.get()) return c;
  if (GameObject* go = world().findWithTag("MiniMap")) return go->getComponent<MiniMapController>();
  return nullptr;
}

void MiniMapView::lateUpdate() {
  MiniMapController* c = map();
  if (!c) return;
  // A canvas above switched off hides the view, and the camera's picture must go with it.
  bool shown = true;
  // Checks this object and every ancestor up to the root, since a canvas switched off at any level
  // hides the view.
  for (const Transform* t = &transform(); t && shown; t = t->parent())
    if (const Canvas* canvas = t->gameObject().getComponent<Canvas>(); canvas && !canvas->enabled()) shown = false;
  c->setShown(shown);
  if (shown) c->fitTo(RectTransform::layoutOf(gameObject()).pixelRect(), Screen::sizeOf(world()));
}

void MiniMapView::draw(Painter& painter, const RectTransform::Layout& layout, Vector2 screen) const {
  const Rect px = toPainter(layout.pixelRect(), screen.y);
  const float unit = layout.scale.y;
  const Color tint = drawColor();
  if (frameWidth > 0) {
    const float f = frameWidth * unit;
    const Color c = frameColor * tint;
    // The four strips lie outside the map's rectangle, so they cover none of it. The top and
    // bottom ones take the corners and the side ones stop short of them, so a translucent frame is
    // not painted twice there.
    painter.drawImage({px.x - f, px.y - f, px.width + 2 * f, f}, nullptr, {0, 0, 1, 1}, c);
    painter.drawImage({px.x - f, px.yMax(), px.width + 2 * f, f}, nullptr, {0, 0, 1, 1}, c);
    painter.drawImage({px.x - f, px.y, f, px.height}, nullptr, {0, 0, 1, 1}, c);
    painter.drawImage({px.xMax(), px.y, f, px.height}, nullptr, {0, 0, 1, 1}, c);
  }
  const MiniMapController* m = map();
  // The frame is already drawn by now; without a controller only the blips are left out.
  if (!m) return;
  std::vector<PaintVertex> tris;
  const float r = blipSize * 0.5f * unit;
  const Color outline{0, 0, 0, 0.8f};
  for (const MiniMapController::Blip& b : m->blips()) {
    if (!b.visible) continue;
    // Map positions count up from the bottom while the painter counts down from the top, hence 1 -
    // y: (0.5, 0.75) on a 200 px square at the origin lands at (100, 50).
    const Vector2 c{px.x + b.mapPosition.x * px.width, px.y + (1 - b.mapPosition.y) * px.height};
    switch (b.kind) {
      case MiniMapController::BlipKind::Player:
        // For each kind the larger dark shape goes in before the coloured one, leaving a rim that
        // stands out from the ground; reversed, the outline would cover the colour.
        arrow(tris, c, r * 1.9f, b.heading, outline * tint);
        arrow(tris, c, r * 1.5f, b.heading, playerColor * tint);
        break;
      case MiniMapController::BlipKind::Enemy:
        dot(tris, c, r * 1.25f, outline * tint);
        dot(tris, c, r, enemyColor * tint);
        break;
      case MiniMapController::BlipKind::Point:
        dot(tris, c, r * 1.5f, outline * tint);
        dot(tris, c, r * 1.2f, MiniMapMarker::paintOf(b.color) * tint);
        break;
    }
  }
  if (!tris.empty()) painter.drawTriangles(tris, nullptr);
}

}  // namespace quench::minimap
