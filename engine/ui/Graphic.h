#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

namespace quench {

class Button;
class Painter;

// Something a canvas draws in its element's rectangle (images, texts). With raycastTarget it
// also catches pointers: the topmost one under a pointer decides which control is touched.
class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  // The colour drawn: `color` times the tint of the button whose target this is.
  Color drawColor() const;
  // Draws into `layout`'s rectangle; `screen` is the screen size in pixels.
  virtual void draw(Painter& painter, const RectTransform::Layout& layout, Vector2 screen) const = 0;

  // The button that tints this graphic (set by the button itself).
  void setTintSource(Button* button);

 protected:
  // (px) a rectangle with origin bottom-left, y up, in the painter's top-left, y-down space.
  static Rect toPainter(const Rect& px, float screenHeight) {
    return {px.x, screenHeight - px.y - px.height, px.width, px.height};
  }

 private:
  Ref<Button> tintSource_;
};

}  // namespace quench
