#include "game/mission/Health_BlackTexture.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"

namespace quench::game {

QUENCH_COMPONENT(Health_BlackTexture) { type.field("change_speed", &Health_BlackTexture::change_speed).unit("1/s"); }

void Health_BlackTexture::awake() {
  color_texture = std::make_shared<Texture>();
  color_texture->width = 1;
  color_texture->height = 1;
  color_texture->rgba = {0, 0, 0, 255};
  color_texture->version += 1;
}

void Health_BlackTexture::update() {
  color_fill.a = transparency_fill;
  const float clamped = std::clamp(transparency_fill, 0.0f, 1.0f);
  transparency_fill = clamped + world().time().deltaTime * change_speed;
}

void Health_BlackTexture::onGUI() {
  Gui* gui = Gui::of(world());
  if (!gui) return;
  // The tint is put back afterwards: a clear overlay must not make what others draw after it
  // in this pass clear as well.
  const Color before = gui->color();
  gui->setColor(color_fill);
  gui->drawTexture(Rect{0, 0, static_cast<float>(gui->screenWidth()), static_cast<float>(gui->screenHeight())},
                   color_texture.get());
  gui->setColor(before);
}

}  // namespace quench::game
