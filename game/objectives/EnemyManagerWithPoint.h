#pragma once
// A mission won at a marked point: once a scan finds no active "Enemy" the player is sent to
// the point (a trigger on this object); entering it with no enemy left succeeds, every time.
#include "engine/core/Behaviour.h"

namespace quench::game {

class EnemyManagerWithPoint : public Behaviour {
 public:
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

  bool hasFired() const { return check; }

 private:
  friend struct CalledByName;
  void Method();

  bool check = false;  ///< the guidance text has been shown
  float time = 0;      ///< (s) until the next scan
};

}  // namespace quench::game
