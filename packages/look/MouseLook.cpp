#include "packages/look/MouseLook.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace quench::look {

QUENCH_COMPONENT(MouseLook) {
  type.field("axes", &MouseLook::axes).names({"MouseXAndY", "MouseX", "MouseY"});
  type.field("sensitivityX", &MouseLook::sensitivityX).unit("deg per unit");
  type.field("sensitivityY", &MouseLook::sensitivityY).unit("deg per unit");
  type.field("minimumX", &MouseLook::minimumX).range(-360, 360).unit("deg");
  type.field("maximumX", &MouseLook::maximumX).range(-360, 360).unit("deg");
  type.field("clampYaw", &MouseLook::clampYaw);
  type.field("minimumY", &MouseLook::minimumY).range(-90, 90).unit("deg");
  type.field("maximumY", &MouseLook::maximumY).range(-90, 90).unit("deg");
}

namespace {
// An Euler angle in [0, 360) as a signed angle in (-180, 180].
float signedAngle(float degrees) { return deltaAngle(0, degrees); }
}  // namespace

void MouseLook::start() {
  // Start from the pose the object already has, so the look does not snap on its first frame.
  const Vector3 e = transform().localEulerAngles();
  yaw_ = signedAngle(e.y);
  pitch_ = std::clamp(-signedAngle(e.x), minimumY, maximumY);
}

void MouseLook::update() {
  const Input& input = world().input();
  const Vector3 e = transform().localEulerAngles();
  if (axes != RotationAxes::MouseY) {
    yaw_ += input.getAxis("Mouse X") * sensitivityX;
    if (clampYaw) yaw_ = std::clamp(yaw_, minimumX, maximumX);
  } else {
    yaw_ = signedAngle(e.y);  // someone else turns the yaw; keep it
  }
  if (axes != RotationAxes::MouseX) {
    pitch_ += input.getAxis("Mouse Y") * sensitivityY;
    pitch_ = std::clamp(pitch_, minimumY, maximumY);
  } else {
    pitch_ = -signedAngle(e.x);
  }
  // A positive x angle tips the forward axis down, so looking up is a negative one.
  transform().setLocalEulerAngles({-pitch_, yaw_, axes == RotationAxes::MouseXAndY ? 0.0f : e.z});
}

}  // namespace quench::look
