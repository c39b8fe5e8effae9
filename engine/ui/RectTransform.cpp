/*
 * Computes where UI elements land on the screen, from anchors down to pixels. A request climbs the
 * parents until it meets a root canvas or runs out of them, then places one element inside another
 * on the way back. No layout is cached here, so a changed field shows in the next call, and a deep
 * element costs a step for each ancestor.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"

namespace quench {

QUENCH_COMPONENT(RectTransform) {
  type.field("anchorMin", &RectTransform::anchorMin).range(0, 1);
  type.field("anchorMax", &RectTransform::anchorMax).range(0, 1);
  type.field("pivot", &RectTransform::pivot).range(0, 1);
  type.field("anchoredPosition", &RectTransform::anchoredPosition).unit("canvas units");
  type.field("sizeDelta", &RectTransform::sizeDelta).unit("canvas units");
}

Rect RectTransform::Layout::pixelRect() const {
  Vector2 a = toScreen({rect.xMin(), rect.yMin()});
  Vector2 b = toScreen({rect.xMax(), rect.yMax()});
  // A negative scale mirrors the element; the rectangle is still min corner plus size.
  return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

RectTransform::Layout RectTransform::place(const Layout& parent, const RectTransform& e) {
  const Rect& p = parent.rect;
  const Vector2 lo{p.x + e.anchorMin.x * p.width, p.y + e.anchorMin.y * p.height};
  const Vector2 hi{p.x + e.anchorMax.x * p.width, p.y + e.anchorMax.y * p.height};
  // With anchors 0 and 1 in a parent 400 wide and sizeDelta.x -20, the span is 400 and the size
  // 380; pivot 0.5 then makes the local rectangle run from -190 to 190.
  const Vector2 size = (hi - lo) + e.sizeDelta;
  const Vector2 anchorPoint{lo.x + (hi.x - lo.x) * e.pivot.x, lo.y + (hi.y - lo.y) * e.pivot.y};

  Layout out;
  out.localPosition = anchorPoint + e.anchoredPosition;
  out.rect = Rect(-e.pivot.x * size.x, -e.pivot.y * size.y, size.x, size.y);
  out.origin = parent.toScreen(out.localPosition);
  const Vector3 s = e.transform().localScale();
  out.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  return out;
}

RectTransform::Layout RectTransform::layoutOf(const GameObject& object) {
  // The canvas test comes first, so a root canvas uses rootLayout() even when its object also has
  // a RectTransform.
  if (const Canvas* c = object.getComponent<Canvas>(); c && c->isRootCanvas())
    return c->rootLayout(Screen::safeAreaOf(object.world()));
  if (const RectTransform* rt = object.getComponent<RectTransform>()) return rt->layout();
  // An object with neither hands on its parent's layout, so a plain grouping object does not shift
  // or scale the elements below it.
  if (const Transform* parent = object.transform().parent()) return layoutOf(parent->gameObject());
  return screenLayout(object.world());
}

RectTransform::Layout RectTransform::screenLayout(const World& world) {
  // Not under any canvas: the whole screen at one pixel per unit, centred like a canvas.
  const Vector2 screen = Screen::sizeOf(world);
  Layout l;
  l.rect = Rect(-screen.x * 0.5f, -screen.y * 0.5f, screen.x, screen.y);
  l.origin = screen * 0.5f;
  return l;
}

RectTransform::Layout RectTransform::layout() const {
  const GameObject& self = gameObject();
  if (const Canvas* c = self.getComponent<Canvas>(); c && c->isRootCanvas())
    return c->rootLayout(Screen::safeAreaOf(self.world()));
  const Transform* parent = self.transform().parent();
  return place(parent ? layoutOf(parent->gameObject()) : screenLayout(self.world()), *this);
}

}  // namespace quench
