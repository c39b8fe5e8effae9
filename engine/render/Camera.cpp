/*
 * Turns a camera's settings and transform into matrices, and converts points between world and
 * screen. The conversions start from pixelRect, whose clamped viewport supplies the aspect ratio,
 * so drawing and picking agree only when given the same screen size. Enabling and disabling keep
 * the camera in the shared ActiveList, which allInDrawOrder filters by world and sorts, and main
 * searches that result.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

// The clearFlags names follow the order of CameraClearFlags; keep the two in step.
QUENCH_COMPONENT(Camera) {
  type.field("fieldOfView", &Camera::fieldOfView).range(1, 179).unit("degrees");
  type.field("nearClipPlane", &Camera::nearClipPlane).unit("m");
  type.field("farClipPlane", &Camera::farClipPlane).unit("m");
  type.field("depth", &Camera::depth);
  type.field("clearFlags", &Camera::clearFlags).names({"Skybox", "SolidColor", "Depth", "Nothing"});
  type.field("backgroundColor", &Camera::backgroundColor);
  type.field("orthographic", &Camera::orthographic);
  type.field("orthographicSize", &Camera::orthographicSize).unit("m");
  type.field("viewportPosition", &Camera::viewportPosition);
  type.field("viewportSize", &Camera::viewportSize);
}

// Removing twice is harmless, as an unlisted camera has slot -1; this keeps a destroyed camera
// from leaving a dangling pointer in the list.
Camera::~Camera() { ActiveList<Camera>::remove(*this); }
// Each new enabling takes a fresh order number, so a camera switched off and on draws last among
// equal depths.
void Camera::onEnable() { ActiveList<Camera>::add(*this); }
void Camera::onDisable() { ActiveList<Camera>::remove(*this); }

// Clamps edges rather than size, so a part off the screen is cut, not shifted: x -0.25 with width
// 1 on 800 px gives 0..600. A negative size gives an empty rectangle.
Rect Camera::pixelRect(Vector2 screenPx) const {
  float x0 = std::clamp(viewportPosition.x, 0.0f, 1.0f), y0 = std::clamp(viewportPosition.y, 0.0f, 1.0f);
  float x1 = std::clamp(viewportPosition.x + viewportSize.x, 0.0f, 1.0f);
  float y1 = std::clamp(viewportPosition.y + viewportSize.y, 0.0f, 1.0f);
  return {x0 * screenPx.x, y0 * screenPx.y, std::max(0.0f, x1 - x0) * screenPx.x, std::max(0.0f, y1 - y0) * screenPx.y};
}

Matrix4 Camera::projectionMatrix(float aspect) const {
  // Written as a negation so that NaN is caught too.
  if (!(aspect > 0)) aspect = 1;
  const float n = std::max(nearClipPlane, 1e-4f);
  // Keeps the depth range from being zero or reversed: near 0.3 with far 0.1 uses far 0.301.
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    float h = orthographicSize;
    return Matrix4::orthographic(-h * aspect, h * aspect, -h, h, n, f);
  }
  return Matrix4::perspective(std::clamp(fieldOfView, 0.01f, 179.0f), aspect, n, f);
}

Matrix4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The conjugate is the inverse only for a unit rotation. The object's scale is left out.
  Quaternion inv = t.rotation().conjugate();
  Matrix4 view = Matrix4::rotation(inv);
  Vector3 back = inv * (-t.position());
  view.at(0, 3) = back.x;
  view.at(1, 3) = back.y;
  view.at(2, 3) = back.z;
  return view;
}

Matrix4 Camera::viewProjection(Vector2 screenPx) const {
  Rect r = pixelRect(screenPx);
  return projectionMatrix(r.height > 0 ? r.width / r.height : 1.0f) * worldToCameraMatrix();
}

Vector3 Camera::worldToScreenPoint(Vector3 world, Vector2 screenPx) const {
  Rect r = pixelRect(screenPx);
  Vector3 eye = worldToCameraMatrix().multiplyPoint3x4(world);
  Vector4 clip = projectionMatrix(r.height > 0 ? r.width / r.height : 1.0f) * Vector4{eye.x, eye.y, eye.z, 1};
  // Avoids dividing by zero for a point in the camera's plane. Behind a perspective camera w is
  // negative and x and y come out mirrored, so check the returned z first.
  float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  float nx = clip.x / w, ny = clip.y / w;
  return {r.x + (nx * 0.5f + 0.5f) * r.width, r.y + (ny * 0.5f + 0.5f) * r.height, eye.z};
}

Vector3 Camera::screenToWorldPoint(Vector3 screen, Vector2 screenPx) const {
  CameraRay ray = screenPointToRay({screen.x, screen.y}, screenPx);
  // The ray starts on the near plane; the wanted point lies at eye depth z.
  const Vector3 fwd = transform().forward();
  const float startDepth = Vector3::dot(ray.origin - transform().position(), fwd);
  // Depth is measured along forward but the ray may slant: from depth 0.3 to 10 with a cosine of
  // 0.8 it travels 9.7 / 0.8 = 12.125 m.
  const float along = Vector3::dot(ray.direction, fwd);
  if (along < 1e-6f) return ray.origin + fwd * (screen.z - startDepth);
  return ray.origin + ray.direction * ((screen.z - startDepth) / along);
}

CameraRay Camera::screenPointToRay(Vector2 screen, Vector2 screenPx) const {
  Rect r = pixelRect(screenPx);
  // An empty viewport falls back to its centre instead of dividing by zero.
  float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
  float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
  Matrix4 inv = viewProjection(screenPx).inverse();
  Vector3 nearP = inv.multiplyPoint({nx, ny, -1});
  Vector3 farP = inv.multiplyPoint({nx, ny, 1});
  return {nearP, (farP - nearP).normalized()};
}

// The shared list is unordered and spans worlds. Enable numbers are unique, so the order is
// repeatable although std::sort is not stable.
std::vector<Camera*> Camera::allInDrawOrder(const World& world) {
  std::vector<Camera*> out;
  for (Camera* c : ActiveList<Camera>::all())
    if (&c->world() == &world) out.push_back(c);
  // Cameras of equal depth draw in the order they were enabled.
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return ActiveList<Camera>::enabledBefore(*a, *b);
  });
  return out;
}

// Builds and sorts a new list on each call, so keep the result when using it repeatedly within a
// frame.
Camera* Camera::main(const World& world) {
  for (Camera* c : allInDrawOrder(world))
    if (c->gameObject().compareTag("MainCamera")) return c;
  return nullptr;
}

}  // namespace quench
