#pragma once
// The visual burst a rocket leaves: each frame it drives its material's "_ChannelFactor"
// (a colour cycle of period loopduration), "_Range" (a ramp that grows 2 per second) and
// "_ClipRange" (falling 1 per second from 1), which the renderer's burst shader turns into a
// swelling, cooling, eroding fireball. The object is gone 7 s after its first frame.
#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace quench::game {

class GraphicExplosion : public Behaviour {
 public:
  float loopduration = 1;  ///< (s) period of the colour cycle

  static constexpr float kLife = 7;  ///< (s)

  // The colour weights at game time `time`: three sines a third of a period apart, each
  // * 0.5 + 0.25, divided by their sum (always 0.75), so they add up to 1; a weight may be
  // negative.
  static Color channelFactor(double time, float loopduration);

  void awake() override;
  void update() override;

  float ramp() const { return ramptime; }
  float clip() const { return alphatime; }

 private:
  float ramptime = 0;
  float alphatime = 1;
};

}  // namespace quench::game
