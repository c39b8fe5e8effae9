/*
 * Fire damage arrives through the trigger callback, and update checks each frame whether the floor
 * has been reached. Above it nothing happens; at or below it the death sequence advances or the
 * value is just clamped. onGUI writes the result to the text separately, so the number follows the
 * health in life and death alike.
 */
#include "game/mission/Health.h"

#include <cfenv>
#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Robot_Destroy.h"
#include "game/mission/Health_BlackTexture.h"

namespace quench::game {

QUENCH_COMPONENT(Health) {
  type.field("player_health", &Health::player_health).unit("points");
  type.field("HP", &Health::HP);
  type.field("fire_damage", &Health::fire_damage).unit("points");
  type.field("camera", &Health::camera);
}

namespace {
// (s) of game time dead before the first scene is loaded.
constexpr float kDeathTime = 1;
}  // namespace

void Health::onEnable() {
  if (GuiText* text = HP.get()) text->setEnabled(true);
}

void Health::onDisable() {
  if (GuiText* text = HP.get()) text->setEnabled(false);
}

void Health::onTriggerStay(Collider& other) {
  if (other.gameObject().compareTag("Fire")) player_health -= fire_damage;
}

void Health::update() {
  if (player_health > player_health_min) return;
  if (!getComponent<Rigidbody>()) {
    if (Health_BlackTexture* overlay = getComponent<Health_BlackTexture>()) overlay->change_speed = 1;
    if (GameObject* cam = camera.get())
      if (Animation* anim = cam->getComponent<Animation>()) anim->play("Die");
    // Adds up over the dead frames: at 0.02 s a frame, the load comes after about fifty of them.
    timeout += world().time().deltaTime;
    if (timeout >= kDeathTime) world().scenes().load(0);
  }
  // With 3 points left and a fire_damage of 5, health falls to -2 and is put back to 0 here.
  player_health = player_health_min;
}

std::string Health::formatHealth(float value) {
  // nearbyint follows the rounding mode, which is to-nearest-even unless someone changed it.
  const int saved = std::fegetround();
  // The mode is shared with other floating-point code on the thread, hence the restore below. 2.5
  // gives 2 and 3.5 gives 4.
  std::fesetround(FE_TONEAREST);
  const float rounded = std::nearbyint(value);
  std::fesetround(saved);
  // -0.4 rounds to negative zero, which equals 0, so a plain 0 is passed on without its sign.
  return Robot_Destroy::formatHealth(rounded == 0 ? 0.0f : rounded);
}

void Health::onGUI() {
  if (GuiText* text = HP.get()) text->text = formatHealth(player_health);
}

}  // namespace quench::game
