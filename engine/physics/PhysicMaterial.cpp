/*
 * Supplies one shared fallback material, built on the first call.
 */
#include "engine/physics/PhysicMaterial.h"

namespace quench {

const PhysicMaterial& PhysicMaterial::defaults() {
  static const PhysicMaterial material;
  return material;
}

}  // namespace quench
