#pragma once
// Escape on the keyboard, or the pad's "Cancel" button (B, Back), presses `button`: the
// screen's way back, for players without a pointer.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace quench::game {

class BackKey : public Behaviour {
 public:
  Ref<Button> button;

  void update() override;
};

}  // namespace quench::game
