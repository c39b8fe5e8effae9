#pragma once
// A full-screen black rectangle drawn in the GUI pass, whose opacity fades at change_speed
// alpha units per second of game time (so it stands still while the game is paused). Clear
// until something sets the speed; Health sets 1 when the player dies.
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace quench::game {

class Health_BlackTexture : public Behaviour {
 public:
  float change_speed = 0;  ///< (1/s) alpha gained per second; negative fades out

  void awake() override;
  void update() override;
  void onGUI() override;

  // The alpha drawn this frame.
  float alpha() const { return color_fill.a; }

 private:
  Color color_fill{0, 0, 0, 1};
  std::shared_ptr<Texture> color_texture;
  float transparency_fill = 0;
};

}  // namespace quench::game
