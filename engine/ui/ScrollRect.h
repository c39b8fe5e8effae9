#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace quench {

// A view onto a content larger than it: the content moves inside the viewport when dragged,
// and never past its edges. The normalized position runs from 0 to 1 on each axis:
// horizontally 0 shows the content's left edge, vertically 0 its bottom and 1 its top.
class ScrollRect final : public Behaviour, public PointerHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  ///< the visible window; without one, this object's rectangle
  bool horizontal = true;
  bool vertical = true;

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void setNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const { return axisPosition(0); }
  float verticalNormalizedPosition() const { return axisPosition(1); }
  // Values outside 0..1 are clamped; an axis whose content fits in the view does not move.
  void setHorizontalNormalizedPosition(float p) { setAxisPosition(0, p); }
  void setVerticalNormalizedPosition(float p) { setAxisPosition(1, p); }

  bool isDragging() const { return dragging_; }
  bool handlesDrag() const override { return true; }
  void beginDrag(const PointerEvent& e) override;
  void drag(const PointerEvent& e) override;
  void endDrag(const PointerEvent& e) override;
  void onDisable() override { dragging_ = false; }

 private:
  const RectTransform* viewRect() const;
  float axisPosition(int axis) const;
  void setAxisPosition(int axis, float p);
  bool dragging_ = false;
};

}  // namespace quench
