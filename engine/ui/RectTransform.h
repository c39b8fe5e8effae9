#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace quench {

class Canvas;

// The rectangle of a UI element, beside its object's Transform. Laid out inside the rectangle
// of the nearest parent that has one (up to the canvas), in canvas units: one unit is one
// pixel at the canvas's reference resolution.
//
// The anchors are fractions of the parent's rectangle (0,0 its lower-left, 1,1 its upper-right);
// equal anchors pin the element to a point, spread anchors stretch it. sizeDelta is the size
// beyond the anchors' span, anchoredPosition the offset of the pivot from the anchors' point.
// The object's local scale (x, y) scales the element and its children about the pivot;
// rotation is not applied to UI.
class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};  ///< 0..1 inside the element's own rectangle
  Vector2 anchoredPosition;   ///< (canvas units)
  Vector2 sizeDelta{100, 100};  ///< (canvas units)

  // Where an element sits: its rectangle in its own units and how those map to the screen.
  struct Layout {
    Rect rect;              ///< (units) local, (0,0) at the pivot
    Vector2 origin;         ///< (px) screen position of the local (0,0), origin bottom-left, y up
    Vector2 scale{1, 1};    ///< (px per unit)
    Vector2 localPosition;  ///< (units) the pivot in the parent's local space

    Vector2 toScreen(Vector2 local) const { return {origin.x + local.x * scale.x, origin.y + local.y * scale.y}; }
    // (px) origin bottom-left, y up, like Input's pointers.
    Rect pixelRect() const;
  };

  // The layout of an element with these settings inside `parent`.
  static Layout place(const Layout& parent, const RectTransform& element);
  // The layout of an object without a RectTransform: its parent's, unchanged.
  Layout layout() const;
  Rect pixelRect() const { return layout().pixelRect(); }
  // (units) local rectangle, (0,0) at the pivot.
  Rect rect() const { return layout().rect; }
  // (units) the pivot in the parent's local space (the parent's pivot at 0,0).
  Vector2 localPosition() const { return layout().localPosition; }

  // The layout the children of `object` are placed in: its own if it has a RectTransform,
  // the screen of its root canvas, or else the nearest ancestor's.
  static Layout layoutOf(const GameObject& object);

 private:
  static Layout screenLayout(const World& world);
};

}  // namespace quench
