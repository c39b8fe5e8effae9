#pragma once
// A mission won by clearing every enemy: once a scan finds no active "Enemy", the player's
// interface is hidden and the success dialog follows 3 s later.
#include "engine/core/Behaviour.h"

namespace quench::game {

class EnemyManager : public Behaviour {
 public:
  void start() override;
  void update() override;

  bool hasFired() const { return check; }

 private:
  friend struct CalledByName;
  void Method();

  bool check = false;  ///< the objective has fired
  float time = 0;      ///< (s) until the next scan
};

}  // namespace quench::game
