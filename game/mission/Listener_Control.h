#pragma once
// Keeps the audio listener on its object on or off by the saved "audio", checked every frame.
#include "engine/core/Behaviour.h"

namespace quench::game {

class Listener_Control : public Behaviour {
 public:
  void update() override;
};

}  // namespace quench::game
