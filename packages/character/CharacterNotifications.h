#pragma once
#include "engine/core/Event.h"

namespace quench::character {

// The kit's two static, argument-free notifications: raised once for every AI character that
// dies (after "dead" is logged) and once when the player character dies (after "player dead").
struct CharacterNotifications {
  CharacterNotifications() = delete;
  static inline Event<> onAIDeath;
  static inline Event<> onPlayerDeath;
};

}  // namespace quench::character
