#pragma once
// Reveals the key once a scan finds no active "Enemy": the key object lies inactive in the
// scene until then.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace quench::game {

class KillAndGetKey : public Behaviour {
 public:
  Ref<GameObject> key;

  void start() override;
  void update() override;

  bool hasFired() const { return taskDone; }

 private:
  float time = 0;         ///< (s) until the next scan
  bool taskDone = false;  ///< the key has been revealed
};

}  // namespace quench::game
