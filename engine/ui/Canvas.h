#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace quench {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a screen-space UI: every element below it is laid out on the screen, drawn by
// the UiSystem and hit by pointers, while the canvas is enabled and its object active.
// Canvases are drawn by sortingOrder (higher on top), then in hierarchy order. A canvas below
// another canvas is only a group: its enabled flag hides its subtree, its sorting is its
// parent's.
class Canvas final : public Behaviour {
 public:
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280, 720};  ///< (px) the screen the layout was made for
  // With ScaleWithScreenSize: 0 scales with the width, 1 with the height, between the two
  // blends them (on a logarithmic scale, so 0.5 is the geometric mean).
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  ///< with ConstantPixelSize: pixels per canvas unit

  // (px per canvas unit) on a screen of this size.
  float scaleFactorFor(Vector2 screenPx) const;
  // No canvas above this one.
  bool isRootCanvas() const;
  // `areaPx` (origin bottom-left, y up; the screen's safe area) in canvas units, (0,0) at its
  // centre, scaled for the area's size.
  RectTransform::Layout rootLayout(const Rect& areaPx) const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace quench
