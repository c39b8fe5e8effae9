#pragma once
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace quench {

class Button;
class Canvas;
class GameObject;
class Graphic;

// One frame's picture of the enabled canvases: every graphic to draw, in drawing order (lower
// canvases first, then parents before children and earlier siblings before later ones), with
// its rectangle and clip, and every button with its rectangle, for keyboard selection.
// Pointers hit in the opposite order. Pointers into it are valid until the end of the frame.
class UiLayout {
 public:
  struct Element {
    Graphic* graphic = nullptr;
    RectTransform::Layout layout;
    Rect pixelRect;  ///< (px) origin bottom-left
    bool clipped = false;
    Rect clip;       ///< (px) when clipped
    size_t canvas = 0;  ///< index in the canvases given to build()
  };
  struct Control {
    Button* button = nullptr;
    Rect pixelRect;
    size_t canvas = 0;
  };

  // `canvases`: the enabled root canvases, in drawing order, laid out in `areaPx` (the screen's
  // safe area, origin bottom-left).
  void build(const std::vector<Canvas*>& canvases, const Rect& areaPx);
  const std::vector<Element>& elements() const { return elements_; }
  const std::vector<Control>& buttons() const { return buttons_; }
  // The topmost raycast-target graphic under `px`, or null.
  const Element* hit(Vector2 px) const;

 private:
  void walk(const GameObject& object, const RectTransform::Layout& parent, bool clipped, Rect clip, size_t canvas,
            bool isCanvasRoot);
  std::vector<Element> elements_;
  std::vector<Control> buttons_;
};

}  // namespace quench
