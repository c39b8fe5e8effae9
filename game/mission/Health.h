#pragma once
// A simple health for a player who burns: each physics step inside a trigger tagged "Fire"
// costs fire_damage. At the floor the player is dead: the black overlay fades in
// (Health_BlackTexture on the same object), the camera plays "Die", and after one second of
// game time dead the first scene of the build is loaded. An object with a Rigidbody only has
// its health clamped. Separate from the character kit's own health.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/gui/GuiText.h"

namespace quench {
class Collider;
}

namespace quench::game {

class Health : public Behaviour {
 public:
  float player_health = 100;  ///< (points) current
  Ref<GuiText> HP;            ///< shows the health as a whole number
  float fire_damage = 1;      ///< (points) per physics step in fire
  Ref<GameObject> camera;     ///< whose Animation holds the clip "Die"

  // The number is the robot's: it shows while the robot is in the scene (not while the
  // vehicle form or the prison's cell keeps it switched off).
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onTriggerStay(Collider& other) override;
  void onGUI() override;

  // (s) of game time spent dead so far.
  float deadTime() const { return timeout; }
  // The health as HP shows it: rounded to the nearest whole number, halves to the even one.
  static std::string formatHealth(float value);

 private:
  float player_health_min = 0;  ///< at or below it the player is dead
  float timeout = 0;
};

}  // namespace quench::game
