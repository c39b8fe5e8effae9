/*
 * Flattens the object trees of the given canvases into a list of graphics and a list of buttons,
 * by a depth-first walk that hands each object's layout and clip down to its children. Drawing
 * reads the graphics forwards, while hit() reads them backwards so that the one drawn last wins.
 * Every build() empties both lists first, so a pointer got from hit() must not be kept across it.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace quench {

namespace {

// Rectangles that do not meet give size zero, not a negative one: x spans 0..10 and 20..30 give x0
// = 20, x1 = 10 and width 0.
Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void UiLayout::build(const std::vector<Canvas*>& canvases, const Rect& area) {
  elements_.clear();
  buttons_.clear();
  for (size_t i = 0; i < canvases.size(); ++i)
    walk(canvases[i]->gameObject(), canvases[i]->rootLayout(area), false, {}, i, true);
}

void UiLayout::walk(const GameObject& object, const RectTransform::Layout& parent, bool clipped, Rect clip,
                    size_t canvas, bool isCanvasRoot) {
  if (!object.activeInHierarchy()) return;
  RectTransform::Layout here = parent;
  if (!isCanvasRoot) {
    // A disabled nested canvas hides its whole subtree, not just itself.
    if (const Canvas* nested = object.getComponent<Canvas>(); nested && !nested->enabled()) return;
    if (const RectTransform* rt = object.getComponent<RectTransform>()) here = RectTransform::place(parent, *rt);
  }
  const Rect px = here.pixelRect();
  if (const RectMask2D* mask = object.getComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
    // `clip` and `clipped` are by-value parameters, so the narrowing reaches this object and its
    // descendants but not its siblings.
    clip = clipped ? intersect(clip, px) : px;
    clipped = true;
  }
  for (const auto& c : object.components()) {
    if (c->isBeingDestroyed()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      if (g->isActiveAndEnabled()) elements_.push_back({g, here, px, clipped, clip, canvas});
    } else if (auto* b = dynamic_cast<Button*>(c.get())) {
      buttons_.push_back({b, px, canvas});
    }
  }
  for (const Transform* child : object.transform().children())
    walk(child->gameObject(), here, clipped, clip, canvas, false);
}

const UiLayout::Element* UiLayout::hit(Vector2 p) const {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    if (!it->graphic->raycastTarget) continue;
    if (!it->pixelRect.contains(p)) continue;
    if (it->clipped && !it->clip.contains(p)) continue;
    return &*it;
  }
  return nullptr;
}

}  // namespace quench
