#pragma once
#include "engine/math/Vector2.h"

namespace quench {

// One pointer's event as the event system delivers it. Positions in screen pixels, origin
// bottom-left, y up (as Input reports them).
struct PointerEvent {
  int pointerId = 0;
  Vector2 position;       ///< (px) now
  Vector2 delta;          ///< (px) since the last event of this pointer
  Vector2 pressPosition;  ///< (px) where the pointer went down
};

// A UI control that pointers act on. A pointer that goes down on a graphic is given to the
// nearest object, from the graphic's upward, with an enabled component that handles presses;
// a drag, once the pointer has moved far enough, to the nearest that handles drags. When
// those differ (a button inside a scroll view), the press is released without a tap when the
// drag begins.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool handlesPress() const { return false; }
  virtual bool handlesDrag() const { return false; }

  virtual void pointerDown(const PointerEvent& /*e*/) {}
  // Every frame while the pointer that went down on this control stays down.
  virtual void pointerMove(const PointerEvent& /*e*/) {}
  // `inside`: released over this same control (what makes a tap).
  virtual void pointerUp(const PointerEvent& /*e*/, bool /*inside*/) {}
  virtual void beginDrag(const PointerEvent& /*e*/) {}
  virtual void drag(const PointerEvent& /*e*/) {}
  virtual void endDrag(const PointerEvent& /*e*/) {}
};

}  // namespace quench
