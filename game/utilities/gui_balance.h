#pragma once
// Scales a screen-space picture laid out on a 1280 x 720 screen to the screen it runs on.
#include "engine/core/Behaviour.h"

namespace quench::game {

class gui_balance : public Behaviour {
 public:
  // The picture's designed pixel rectangle.
  float posX = 0, posY = 0, shirina = 0, vysota = 0;
  float scrinWidth = 0, scrinHeight = 0;              ///< (px) the screen
  float scrinBalansWidth = 0, scrinBalansHeight = 0;  ///< design over screen

  void start() override;
  // Writes the rectangle for the stored screen again, from the stored design values.
  void Balans();
};

}  // namespace quench::game
