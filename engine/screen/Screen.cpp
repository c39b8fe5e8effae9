#include "engine/screen/Screen.h"

#include <algorithm>

#include "engine/core/World.h"

namespace quench {

void Screen::setSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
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
