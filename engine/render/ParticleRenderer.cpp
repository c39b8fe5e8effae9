/*
 * Describes the material and the additive flag as fields of the component.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/core/TypeBuilder.h"

namespace quench {

QUENCH_COMPONENT(ParticleRenderer) {
  type.field("material", &ParticleRenderer::material);
  type.field("additive", &ParticleRenderer::additive);
}

}  // namespace quench
