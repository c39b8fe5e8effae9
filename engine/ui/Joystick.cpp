/*
 * Turns one held pointer into a pair of axis values and a moving knob. A press claims the pointer,
 * events from other pointers are ignored, and release or disabling zeroes the axes and puts the
 * knob back where it was when pressed.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench {

QUENCH_COMPONENT(Joystick) {
  type.field("handle", &Joystick::handle);
  type.field("radius", &Joystick::radius).unit("canvas units");
  type.field("deadZone", &Joystick::deadZone).range(0, 1);
  type.field("horizontalAxis", &Joystick::horizontalAxis);
  type.field("verticalAxis", &Joystick::verticalAxis);
}

void Joystick::pointerDown(const PointerEvent& e) {
  if (isHeld() || !isActiveAndEnabled()) return;
  pointer_ = e.pointerId;
  // Saved before follow() moves the handle, since both the knob's offset and its return are
  // measured from here.
  if (RectTransform* h = handle.get()) handleHome_ = h->anchoredPosition;
  follow(e.position);
}

void Joystick::pointerMove(const PointerEvent& e) {
  if (e.pointerId == pointer_) follow(e.position);
}

void Joystick::pointerUp(const PointerEvent& e, bool) {
  if (e.pointerId == pointer_) release();
}

void Joystick::follow(Vector2 screenPx) {
  const RectTransform::Layout area = RectTransform::layoutOf(gameObject());
  const Rect r = area.pixelRect();
  const float radiusPx = radius > 0 ? radius * area.scale.x : std::min(r.width, r.height) * 0.5f;
  if (radiusPx <= 0) return;
  Vector2 v = (screenPx - r.center()) / radiusPx;
  if (v.length() > 1) v = v.normalized();
  // Copied before the dead zone zeroes v, so the knob still follows the finger there: with
  // deadZone 0.2, an offset of 0.1 feeds 0 but moves the knob.
  Vector2 knob = v;
  if (v.length() < deadZone) v = {};
  feed(v);
  if (RectTransform* h = handle.get()) {
    const Transform* parent = h->transform().parent();
    const Vector2 scale = parent ? RectTransform::layoutOf(parent->gameObject()).scale : Vector2{1, 1};
    if (scale.x != 0 && scale.y != 0)
      h->anchoredPosition = handleHome_ + Vector2{knob.x * radiusPx / scale.x, knob.y * radiusPx / scale.y};
  }
}

void Joystick::release() {
  // onDisable also comes here, and a stick nobody holds must not write zeros over the axes.
  if (!isHeld()) return;
  pointer_ = kNone;
  feed({});
  if (RectTransform* h = handle.get()) h->anchoredPosition = handleHome_;
}

void Joystick::feed(Vector2 v) {
  value_ = v;
  Input& input = world().input();
  input.setAxis(horizontalAxis, v.x);
  input.setAxis(verticalAxis, v.y);
}

}  // namespace quench
