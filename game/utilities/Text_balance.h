#pragma once
// Scales a screen-space text laid out on a 1280 x 720 screen to the screen it runs on: its
// offset by width and height, its font by the height only.
#include "engine/core/Behaviour.h"

namespace quench::game {

class Text_balance : public Behaviour {
 public:
  float pos_X = 0, pos_Y = 0;  ///< (px) the designed offset
  int textSize = 0;            ///< (px) the designed font size
  float scrinWidth = 0, scrinHeight = 0;  ///< (px) the screen
  float BalansWidth = 0, BalansHeight = 0;  ///< design over screen

  void start() override;
};

}  // namespace quench::game
