#pragma once
#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"

namespace quench {

// How the particles of the ParticleSystem on the same object look: camera-facing squares of
// each particle's size and colour, times the material's colour and main texture. A particle
// system without one is drawn as soft round spots, alpha-blended. Disabling it hides the
// particles (they still move and collide).
class ParticleRenderer : public Behaviour {
 public:
  AssetRef<Material> material;
  bool additive = false;  ///< add light (fire, sparks) instead of covering what is behind
};

}  // namespace quench
