#pragma once
// Keeps the entry selected by keys or game pad in sight in a vertical scroll view: when the
// selection is a direct child of the view's content and reaches outside the window, the view
// eases toward it over a few frames.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace quench::game {

class AutoScrollVertical : public Behaviour {
 public:
  static constexpr float kEaseRate = 10;  ///< (1/s) share of the way moved per second of fixed steps

  void awake() override;
  void update() override { OnUpdateSelected(); }

  void OnUpdateSelected();

 private:
  Ref<ScrollRect> sr;
  Ref<RectTransform> contentRect;
};

}  // namespace quench::game
