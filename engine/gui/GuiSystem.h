#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/gui/Gui.h"

namespace quench {

class Behaviour;

// Runs the immediate-mode GUI pass: at its render it resets the Gui for the pass and draws the
// legacy screen pictures and texts (GuiTexture, GuiText, lowest position z first). The
// behaviours' onGUI calls come after every system's render, so they draw over the canvases
// whatever the order; the legacy elements draw under them when this system is added before the
// UiSystem, as the game does. Draws through the painter of the world's Screen.
class GuiSystem final : public Subsystem {
 public:
  Gui& gui() { return gui_; }

  void render(World& world) override;

  // Called by GuiTexture and GuiText as they are enabled and disabled.
  void addElement(Behaviour& element);
  void removeElement(Behaviour& element);

 private:
  Gui gui_;
  std::vector<Ref<Behaviour>> elements_;
  bool scanned_ = false;
};

}  // namespace quench
