/*
 * Adds pointer movement to two target angles while the button is held, and eases the object's
 * rotation toward them each frame.
 */
#include "game/utilities/rotate.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench::game {

QUENCH_COMPONENT(rotate) {
  type.field("speed", &rotate::speed);
  type.field("friction", &rotate::friction);
  type.field("lerpSpeed", &rotate::lerpSpeed).unit("1/s");
  type.field("xDeg", &rotate::xDeg).unit("deg");
  type.field("yDeg", &rotate::yDeg).unit("deg");
  type.field("fromRotation", &rotate::fromRotation);
  type.field("toRotation", &rotate::toRotation);
}

void rotate::update() {
  const Input& in = world().input();
  if (in.getMouseButton(0)) {
    RotateTransform(in.getAxis("Mouse X"), in.getAxis("Mouse Y"));
  } else {
    // Zero input leaves the target angles alone but still runs the easing step, which carries the
    // turn on after release.
    RotateTransform(0, 0);
  }
}

void rotate::RotateTransform(float xNum, float yNum) {
  xDeg = xDeg - friction * (static_cast<float>(speed) * xNum);
  yDeg = yDeg - friction * (static_cast<float>(speed) * yNum);
  fromRotation = transform().rotation();
  toRotation = Quaternion::euler(yDeg, xDeg, 0);
  // The factor is the share of the remaining turn covered this frame: 0.02 s at a lerpSpeed of 5
  // covers a tenth.
  transform().setRotation(Quaternion::lerp(fromRotation, toRotation, world().time().deltaTime * lerpSpeed));
}

}  // namespace quench::game
