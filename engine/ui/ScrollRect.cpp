/*
 * Scrolls by moving the content's anchoredPosition. No scroll value is stored: the position is
 * worked out from the two pixel rectangles whenever it is asked for. Setters and drags both end in
 * setAxisPosition(), whose clamp keeps the content's edges from coming inside the view. Drag
 * events count from beginDrag() until endDrag() or until the component is disabled.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

QUENCH_COMPONENT(ScrollRect) {
  type.field("content", &ScrollRect::content);
  type.field("viewport", &ScrollRect::viewport);
  type.field("horizontal", &ScrollRect::horizontal);
  type.field("vertical", &ScrollRect::vertical);
  type.method("SetHorizontalNormalizedPosition", &ScrollRect::setHorizontalNormalizedPosition);
  type.method("SetVerticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition);
}

namespace {
float minOf(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float sizeOf(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }
}  // namespace

const RectTransform* ScrollRect::viewRect() const {
  if (const RectTransform* v = viewport.get()) return v;
  return getComponent<RectTransform>();
}

float ScrollRect::axisPosition(int axis) const {
  const RectTransform* c = content.get();
  const RectTransform* v = viewRect();
  if (!c || !v) return 0;
  // Ratios of pixel lengths equal ratios of canvas units, so pixels do.
  const Rect cr = c->pixelRect(), vr = v->pixelRect();
  const float hidden = sizeOf(cr, axis) - sizeOf(vr, axis);
  // Nothing is hidden, so there is no ratio to form; the answer is 1 when the content starts
  // before the view and 0 otherwise.
  if (hidden <= 0) return minOf(vr, axis) > minOf(cr, axis) ? 1.0f : 0.0f;
  return (minOf(vr, axis) - minOf(cr, axis)) / hidden;
}

void ScrollRect::setAxisPosition(int axis, float p) {
  RectTransform* c = content.get();
  const RectTransform* v = viewRect();
  if (!c || !v) return;
  const Rect cr = c->pixelRect(), vr = v->pixelRect();
  const float hidden = sizeOf(cr, axis) - sizeOf(vr, axis);
  if (hidden <= 0) return;
  // Content 800 long in a view of 200 that starts at 0 hides 600, so p 0.25 wants the content to
  // start at -150.
  const float wantedMin = minOf(vr, axis) - clamp01(p) * hidden;
  const float deltaPx = wantedMin - minOf(cr, axis);
  // anchoredPosition is in the units of the content's parent.
  const Transform* parent = c->transform().parent();
  const RectTransform::Layout pl = parent ? RectTransform::layoutOf(parent->gameObject()) : RectTransform::Layout{};
  const float scale = axis == 0 ? pl.scale.x : pl.scale.y;
  if (scale == 0) return;
  (axis == 0 ? c->anchoredPosition.x : c->anchoredPosition.y) += deltaPx / scale;
}

void ScrollRect::setNormalizedPosition(Vector2 p) {
  setAxisPosition(0, p.x);
  setAxisPosition(1, p.y);
}

void ScrollRect::beginDrag(const PointerEvent&) { dragging_ = true; }

void ScrollRect::drag(const PointerEvent& e) {
  RectTransform* c = content.get();
  const RectTransform* v = viewRect();
  if (!dragging_ || !c || !v) return;
  const Rect cr = c->pixelRect(), vr = v->pixelRect();
  // The content follows the finger; moving it by d pixels shifts the position by -d / hidden.
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    // The rectangles from before the loop still serve for the second axis, because scrolling
    // changes the content's place and not its size.
    const float hidden = sizeOf(cr, axis) - sizeOf(vr, axis);
    if (hidden <= 0) continue;
    const float d = axis == 0 ? e.delta.x : e.delta.y;
    // With 600 hidden, a drag of 60 pixels takes position 0.5 to 0.4, which moves the content by
    // those same 60 pixels.
    setAxisPosition(axis, axisPosition(axis) - d / hidden);
  }
}

void ScrollRect::endDrag(const PointerEvent&) { dragging_ = false; }

}  // namespace quench
