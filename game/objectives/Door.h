#pragma once
// The prison door: locked until the key is picked up; the player entering its trigger then
// wins the mission. One door per scene, reached through `instance`.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace quench::game {

class Door : public Behaviour {
 public:
  // The door created last (empty once it is gone).
  static inline Ref<Door> instance;

  bool shouldOpen = false;
  std::string congTxt = "Congratulations ! You unlocked the door.";
  std::string dontHaveKeyTxt = "You should have key to Unlock this door. Kill guard and get the key.";

  void awake() override;
  void onTriggerEnter(Collider& other) override;

  // The key has been taken: from now on the door opens.
  void KeyPicked();

 private:
  friend struct CalledByName;
  void Method();
};

}  // namespace quench::game
