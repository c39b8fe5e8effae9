#pragma once
// The door's key: it tells the player to find it when it appears, and opens the door when the
// player walks into it.
#include <string>

#include "engine/core/Behaviour.h"

namespace quench::game {

class Key : public Behaviour {
 public:
  std::string enableKeyTxt = "Now Find and Get the key.";
  std::string keyCollectTxt = "Key Collected, Now go to Red Circle.";

  void onEnable() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace quench::game
