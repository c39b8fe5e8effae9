#pragma once
// Hides its object 1 s (game time) after each time it is shown.
#include "engine/core/Behaviour.h"

namespace quench::game {

class donee : public Behaviour {
 public:
  void onEnable() override;
  void Invokesss();
};

}  // namespace quench::game
