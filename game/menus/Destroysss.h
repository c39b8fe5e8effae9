#pragma once
// Hides its object 6 s (game time) after it starts.
#include "engine/core/Behaviour.h"

namespace quench::game {

class Destroysss : public Behaviour {
 public:
  void start() override;
  void Done();
};

}  // namespace quench::game
