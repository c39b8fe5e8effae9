#pragma once
// The companion who must survive: once a scan finds no active "CompanionAI", the mission
// fails 2 s later.
#include "engine/core/Behaviour.h"

namespace quench::game {

class CampanianManager : public Behaviour {
 public:
  void start() override;
  void update() override;

  bool hasFired() const { return check; }

 private:
  friend struct CalledByName;
  void Method();

  bool check = false;  ///< the failure has fired
  float time = 0;      ///< (s) until the next scan
};

}  // namespace quench::game
