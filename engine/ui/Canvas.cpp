/*
 * Works out how canvas units map to screen pixels and registers the canvas with the UI system
 * while it is enabled. The root layout takes its scale from the size of the area it is given, then
 * expresses that area in canvas units around its centre. In a world without a UI system, enabling
 * and disabling do nothing.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace quench {

QUENCH_COMPONENT(Canvas) {
  type.field("sortingOrder", &Canvas::sortingOrder);
  type.field("scaleMode", &Canvas::scaleMode).names({"ConstantPixelSize", "ScaleWithScreenSize"});
  type.field("referenceResolution", &Canvas::referenceResolution).unit("px");
  type.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).range(0, 1);
  type.field("scaleFactor", &Canvas::scaleFactor).unit("px per unit");
}

float Canvas::scaleFactorFor(Vector2 screen) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Keeps the logarithms defined and the scale above zero, which the root layout divides by.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // For a 2560x720 screen and a 1280x720 reference the logs are 1 and 0, so a match of 0.5 gives
  // 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent so that this canvas doesn't find itself.
  const Transform* parent = transform().parent();
  return !parent || !parent->gameObject().getComponentInParent<Canvas>();
}

RectTransform::Layout Canvas::rootLayout(const Rect& area) const {
  const float s = scaleFactorFor(area.size());
  RectTransform::Layout l;
  l.rect = Rect(-area.width * 0.5f / s, -area.height * 0.5f / s, area.width / s, area.height / s);
  l.origin = area.center();
  l.scale = {s, s};
  return l;
}

void Canvas::onEnable() {
  if (auto* ui = world().findSystem<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
  if (auto* ui = world().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace quench
