#pragma once
// The scope picture over the whole screen while the rifle's scope is up: the round scope in a
// square of the screen's height, centred, with black bars either side. The rifle enables it
// exactly while it aims.
#include <array>

#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"

namespace quench::game {

class SnaiperRifle_AimControl : public Behaviour {
 public:
  AssetRef<Texture> CrossFire;       ///< the scope picture
  AssetRef<Texture> CrossFireBlack;  ///< the side bars

  // (px, origin top-left) the scope square, the left bar and the right bar on a screen of
  // `width` x `height`. The right bar is a whole screen wide, so it reaches past the edge
  // whatever rounding the halves take.
  static std::array<Rect, 3> layout(int width, int height);

  void onGUI() override;
};

}  // namespace quench::game
