#pragma once
// Picks a level's set of on-screen controls and level objects when the level opens: the set
// for shooting levels or the set for fighting levels.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace quench::game {

class LevelHandler : public Behaviour {
 public:
  std::vector<Ref<GameObject>> shootingData;
  std::vector<Ref<GameObject>> fightingData;
  bool isShootingLevel = false;
  bool isFightingLevel = false;  ///< only looked at when isShootingLevel is false

  void start() override;

 private:
  friend struct LevelHandlerCalls;
  void manageArrayData(const std::vector<Ref<GameObject>>& arr, bool status);
  // Not called by the game; scene events may run them by name.
  void loadShootingData();
  void loadFghtingControls();
  Routine disableAI();
};

}  // namespace quench::game
