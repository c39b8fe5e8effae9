#pragma once
// Hose and fire-button actions of the player's animated model, bound to on-screen controls.
// They set the model's animator flags "Pipe", "Fire" and "Water" and show or hide the hose.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace quench::game {

class PlayerAnimationController : public Behaviour {
 public:
  Ref<GameObject> hose;  ///< the hose with its water effect, active only while spraying

  void PlayPipeAnimation();
  void FireBulletPressed();
  void FireBulletReleased();
  void EnableHose();
  void DisableHose();

 private:
  void setFlag(const char* name, bool value);
};

}  // namespace quench::game
