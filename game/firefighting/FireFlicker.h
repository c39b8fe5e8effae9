#pragma once
// Makes a fire's light breathe and flicker: its intensity wanders round the value it had at
// start, quickly, as flames do. Purely for the look; the flames' particles do the rest.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"

namespace quench::game {

class FireFlicker : public Behaviour {
 public:
  Ref<quench::Light> Light;  ///< empty: the light on this object
  float amount = 0.3f;       ///< how far the intensity strays, as a share of its start value
  float speed = 1;           ///< how fast it flickers

  void start() override;
  void update() override;

 private:
  float base_ = 0;
  float phase_ = 0;
};

}  // namespace quench::game
