#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace quench::character {

// The kit's scene-level controller, one per scene that has a player. While enabled it listens
// to CharacterNotifications::onPlayerDeath and, once per scene, after the kit's own handling
// of the death ("player dead" written, the player fallen), and after `delay` seconds of game
// time, raises onPlayerDeathHandled: the game subscribes its failure dialog there.
class SceneController : public Behaviour {
 public:
  // Raised once per controller when it has handled the player's death.
  static inline Event<> onPlayerDeathHandled;

  float delay = 0;  ///< (s) of scaled game time between the death and onPlayerDeathHandled

  bool hasHandledPlayerDeath() const { return handled_; }

  void awake() override;

 private:
  void handlePlayerDeath();
  Routine announceLater(float seconds);

  bool handled_ = false;
};

}  // namespace quench::character
