#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/ActiveList.h"

namespace quench {

// What a camera does to its viewport before drawing: sky gradient (RenderSettings), plain
// background colour, only the depth (draws over lower cameras), or nothing at all.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct CameraRay {
  Vector3 origin;     ///< (m) world
  Vector3 direction;  ///< unit, world
};

// Draws the scene as seen from its object, looking along the object's forward (+z) with its
// up (+y). Every enabled camera draws, lowest depth first, into its part of the screen.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  ///< (degrees) vertical
  float nearClipPlane = 0.3f;  ///< (m)
  float farClipPlane = 1000;   ///< (m)
  float depth = 0;             ///< drawing order; higher draws later, on top
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool orthographic = false;
  float orthographicSize = 5;  ///< (m) half the view's height when orthographic
  // The part of the screen drawn, in 0..1 of the screen, origin bottom-left.
  Vector2 viewportPosition{0, 0};
  Vector2 viewportSize{1, 1};

  ~Camera() override;
  void onEnable() override;
  void onDisable() override;

  // (px) the viewport on a screen of `screenPx`, origin bottom-left.
  Rect pixelRect(Vector2 screenPx) const;
  Matrix4 projectionMatrix(float aspect) const;
  // World to the camera's eye space (the camera at the origin looking along +z).
  Matrix4 worldToCameraMatrix() const;
  // Projection * view for a screen of `screenPx`.
  Matrix4 viewProjection(Vector2 screenPx) const;

  // (px, px, m) screen position of a world point, origin bottom-left, z the distance in front
  // of the camera (negative behind it).
  Vector3 worldToScreenPoint(Vector3 world, Vector2 screenPx) const;
  // The world point at screen position (x, y px) and z metres in front of the camera.
  Vector3 screenToWorldPoint(Vector3 screen, Vector2 screenPx) const;
  // The ray from the camera through a screen position (px, origin bottom-left).
  CameraRay screenPointToRay(Vector2 screen, Vector2 screenPx) const;

  // The enabled camera on an active object tagged "MainCamera" (lowest depth), or null.
  static Camera* main(const World& world);
  // Every enabled camera of `world`, in drawing order.
  static std::vector<Camera*> allInDrawOrder(const World& world);

 private:
  friend class ActiveList<Camera>;
  int32_t activeSlot_ = -1;
  uint64_t activeOrder_ = 0;
};

}  // namespace quench
