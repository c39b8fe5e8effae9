#pragma once
// Sets the look of the immediate-mode GUI for everything drawn after it in each GUI pass.
#include "engine/assets/GuiSkin.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"

namespace quench::game {

class Pause : public Behaviour {
 public:
  AssetRef<GuiSkin> customSkin;

  void onGUI() override;
};

}  // namespace quench::game
