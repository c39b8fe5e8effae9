#pragma once
// A short flash: the light shines with a fixed range while its time lasts, then goes dark for
// good (the time is never given back).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"

namespace quench::game {

class light_delete : public Behaviour {
 public:
  float timeout = 0.5f;  ///< (s) of shine left
  Ref<quench::Light> Light;

  void update() override;
};

}  // namespace quench::game
