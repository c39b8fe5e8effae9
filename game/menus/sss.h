#pragma once
// The splash: shows its third object at 1.5 s, the first two at 2 s, and loads the main menu
// at 6 s, all in game time.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace quench::game {

class sss : public Behaviour {
 public:
  Ref<GameObject> one;
  Ref<GameObject> two;
  Ref<GameObject> three;

  void start() override;

  void ins();
  void ins2();
  void ins3();
};

}  // namespace quench::game
