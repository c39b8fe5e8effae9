/*
 * Rebuilds the map once per refresh: it takes the followed transform's position and yaw as the
 * map's frame, points the camera from them, then projects the player, enemies and markers into
 * that frame. The frame is kept in centre_ and yaw_, which offsetOf and blipFor read, so refresh
 * sets both before it makes a blip. Camera and blips share the same yaw, which keeps the dots over
 * the right spots of the picture.
 */
#include "packages/minimap/MiniMapController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/screen/Screen.h"

namespace quench::minimap {

QUENCH_COMPONENT(MiniMapController) {
  type.field("target", &MiniMapController::target);
  type.field("mapCamera", &MiniMapController::mapCamera);
  type.field("radius", &MiniMapController::radius).unit("m");
  type.field("height", &MiniMapController::height).unit("m");
  type.field("rotateWithTarget", &MiniMapController::rotateWithTarget);
  type.method("refresh", &MiniMapController::refresh);
}

namespace {
float yawOf(const Transform& t) {
  const Vector3 f = t.forward();
  // Looking almost straight up or down leaves no usable ground direction, so the yaw falls back to
  // 0. Otherwise +z gives 0 and +x gives 90.
  return (f.x * f.x + f.z * f.z) < 1e-8f ? 0.0f : std::atan2(f.x, f.z) * kRadToDeg;
}
}  // namespace

Transform* MiniMapController::followed() const {
  if (Transform* t = target.get()) return t;
  if (GameObject* player = world().findWithTag("Player")) return &player->transform();
  return nullptr;
}

Camera* MiniMapController::camera() const {
  if (Camera* c = mapCamera.get()) return c;
  return getComponent<Camera>();
}

float MiniMapController::aspect() const {
  const Camera* c = camera();
  if (!c) return 1;
  const Vector2 screen = Screen::sizeOf(world());
  // The viewport is a fraction of the screen, so its shape needs the screen's pixels: 0.25 by 0.25
  // of 1920x1080 is 480x270, about 1.78.
  const float w = c->viewportSize.x * screen.x, h = c->viewportSize.y * screen.y;
  return (w > 0 && h > 0) ? w / h : 1.0f;
}

void MiniMapController::fitTo(const Rect& areaPx, Vector2 screenPx) {
  Camera* c = camera();
  if (!c || screenPx.x <= 0 || screenPx.y <= 0) return;
  c->viewportPosition = {areaPx.x / screenPx.x, areaPx.y / screenPx.y};
  c->viewportSize = {areaPx.width / screenPx.x, areaPx.height / screenPx.y};
}

void MiniMapController::setShown(bool shown) {
  if (Camera* c = camera(); c && c->enabled() != shown) c->setEnabled(shown);
}

// Projects onto the map's own axes, ignoring height. At yaw 90 up is +x and right is -z, so a
// point 10 m toward +x gives (0, 10).
Vector2 MiniMapController::offsetOf(Vector3 world) const {
  const float a = yaw_ * kDegToRad;
  const Vector3 up{std::sin(a), 0, std::cos(a)};
  const Vector3 right{std::cos(a), 0, -std::sin(a)};
  const Vector3 d = world - centre_;
  return {Vector3::dot(d, right), Vector3::dot(d, up)};
}

MiniMapController::Blip MiniMapController::blipFor(BlipKind kind, Transform& t, Vector2 halfSize) const {
  Blip b;
  b.kind = kind;
  b.transform = &t;
  b.offset = offsetOf(t.position());
  // With halfSize (60, 30), an offset of (30, -15) lands at (0.75, 0.25).
  b.mapPosition = {0.5f + b.offset.x / (2 * halfSize.x), 0.5f + b.offset.y / (2 * halfSize.y)};
  b.visible = b.mapPosition.x >= 0 && b.mapPosition.x <= 1 && b.mapPosition.y >= 0 && b.mapPosition.y <= 1;
  b.heading = deltaAngle(yaw_, yawOf(t));
  return b;
}

void MiniMapController::refresh() {
  blips_.clear();
  Transform* centre = followed();
  // With nothing to follow, the list stays empty and the camera stays where it was.
  if (!centre) return;
  centre_ = centre->position();
  yaw_ = rotateWithTarget ? yawOf(*centre) : 0.0f;

  if (Camera* c = camera()) {
    c->orthographic = true;
    c->orthographicSize = radius;
    // Only ever raised, so a larger value set in the scene survives.
    c->farClipPlane = std::max(c->farClipPlane, height * 2);
    c->transform().setPositionAndRotation(centre_ + Vector3::up() * height, Quaternion::euler(90, yaw_, 0));
  }

  // (m) from the map's centre to its side and top edges; the same for every blip of the frame.
  const float halfH = std::max(radius, 1e-3f);
  const Vector2 halfSize{halfH * aspect(), halfH};
  World& w = world();
  if (GameObject* player = w.findWithTag("Player"))
    blips_.push_back(blipFor(BlipKind::Player, player->transform(), halfSize));
  const std::vector<MiniMapMarker*> markers = MiniMapMarker::shownIn(w);
  auto marked = [&](const GameObject& go) {
    return std::any_of(markers.begin(), markers.end(), [&](const MiniMapMarker* m) { return &m->gameObject() == &go; });
  };
  // An enemy that carries a shown marker appears once, as a point in the marker's colour.
  for (GameObject* enemy : w.findAllWithTag("Enemy"))
    if (!marked(*enemy)) blips_.push_back(blipFor(BlipKind::Enemy, enemy->transform(), halfSize));
  for (MiniMapMarker* m : markers) {
    Blip b = blipFor(BlipKind::Point, m->transform(), halfSize);
    b.color = m->color;
    if (!b.visible) {
      // Beyond the map: held on its edge, in the direction it lies.
      const Vector2 from{b.mapPosition.x - 0.5f, b.mapPosition.y - 0.5f};
      // Scales the larger component to 0.5, keeping the direction: (1.5, 0.75) becomes (1, 0.625).
      // Being outside the map makes that component exceed 0.5, so the divisor is never zero.
      const float scale = 0.5f / std::max(std::fabs(from.x), std::fabs(from.y));
      b.mapPosition = {0.5f + from.x * scale, 0.5f + from.y * scale};
      b.visible = b.onEdge = true;
    }
    blips_.push_back(b);
  }
}

}  // namespace quench::minimap
