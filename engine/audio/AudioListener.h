#pragma once
#include "engine/core/Behaviour.h"

namespace quench {

// The ears of the scene, at its object's pose (usually the main camera). Sounds are heard
// only while an enabled listener is on an active object; with none, everything plays
// silently. With several, the first one enabled is used.
class AudioListener final : public Behaviour {
 public:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace quench
