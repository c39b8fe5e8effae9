#include "game/menus/AutoScrollVertical.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace quench::game {

QUENCH_COMPONENT(AutoScrollVertical) { type.method("OnUpdateSelected", &AutoScrollVertical::OnUpdateSelected); }

void AutoScrollVertical::awake() {
  sr = gameObject().getComponent<ScrollRect>();
  if (ScrollRect* view = sr.get()) contentRect = view->content;
}

void AutoScrollVertical::OnUpdateSelected() {
  UiSystem* ui = world().findSystem<UiSystem>();
  if (!ui) return;
  GameObject* selected = ui->events().currentSelected();
  if (!selected) return;
  RectTransform* content = contentRect.get();
  ScrollRect* view = sr.get();
  if (!content || !view || selected->transform().parent() != &content->transform()) return;
  auto* element = selected->getComponent<RectTransform>();
  if (!element) return;
  const RectTransform* viewport = view->viewport ? view->viewport.get() : view->gameObject().getComponent<RectTransform>();
  if (!viewport) return;

  const float C = content->rect().height;
  const float V = viewport->rect().height;
  const float H = element->rect().height;
  // The element's centre, measured from the content's centre, whatever the two pivots.
  const float y = element->localPosition().y + (0.5f - element->pivot.y) * H + (content->pivot.y - 0.5f) * C;
  const Vector2 n = view->normalizedPosition();
  // The visible window in the content's local coordinates (the content spans -C/2 to +C/2).
  const float top = y + 0.5f * H;
  const float R = C - V;
  if (R <= 0) return;  // everything is in sight already
  const float low = R * n.y - 0.5f * C;
  const float high = low + V;
  // `a` is where the window's lower edge should go: one element height beyond the element,
  // so the next entry peeks in.
  float a = 0;
  if (top > high) {
    a = top - V + H;
  } else {
    const float bottom = y - 0.5f * H;
    if (bottom >= low) return;
    a = bottom - H;
  }
  // The window's lower edge sits at R * n - C/2, so that edge at `a` is n = (a + C/2) / R.
  const float target = std::clamp((a + 0.5f * C) / R, 0.0f, 1.0f);
  view->setNormalizedPosition(Vector2::lerp(n, {0, target}, kEaseRate * Time::kFixedDelta));
}

}  // namespace quench::game
