#pragma once
// Puts a target back to a reference pose a while after its object is enabled, e.g. once an
// animation that moved it has played.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace quench::game {

class resetPositionAfterAnimation : public Behaviour {
 public:
  Ref<Transform> orignal;  ///< the reference pose
  Ref<Transform> target;   ///< what is put back
  float delay = 0;         ///< (s) of game time

  void onEnable() override;

 private:
  Routine resetLater();
};

}  // namespace quench::game
