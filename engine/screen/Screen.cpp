#include "engine/screen/Screen.h"

#include <algorithm>

#include "engine/core/World.h"

namespace quench {

void Screen::setSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void Screen::setInsets(float topPx, float bottomPx) {
  const float most = height_ * 0.5f;
  // NaN fails both comparisons and ends up 0.
  insetTop_ = topPx > 0 ? std::min(topPx, most) : 0;
  insetBottom_ = bottomPx > 0 ? std::min(bottomPx, most) : 0;
}

Rect Screen::safeArea() const {
  // Insets taken against the height at the time; a smaller window later still leaves a rect.
  const float h = std::max(1.0f, height_ - insetTop_ - insetBottom_);
  return Rect(0, insetBottom_, static_cast<float>(width_), h);
}

Rect Screen::safeAreaOf(const World& world) {
  if (const Screen* s = world.findSystem<Screen>()) return s->safeArea();
  return Rect(0, 0, static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight));
}

Vector2 Screen::sizeOf(const World& world) {
  if (const Screen* s = world.findSystem<Screen>()) return s->size();
  return {static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
}

Painter* Screen::painterOf(const World& world) {
  const Screen* s = world.findSystem<Screen>();
  return s ? s->painter() : nullptr;
}

}  // namespace quench
