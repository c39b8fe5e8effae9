/*
 * Describes the light's fields by name, with ranges and units, and keeps each light in the active
 * list only from onEnable until it is disabled or destroyed.
 */
#include "engine/render/Light.h"

#include "engine/core/TypeBuilder.h"

namespace quench {

QUENCH_COMPONENT(Light) {
  // The names follow the order of LightType, since the position of a name is its stored value.
  type.field("type", &Light::lightType).names({"Directional", "Point", "Spot"});
  type.field("color", &Light::color);
  type.field("intensity", &Light::intensity).range(0, 8);
  type.field("range", &Light::range).range(0, 1000).unit("m");
  type.field("spotAngle", &Light::spotAngle).range(1, 179).unit("degrees");
}

Light::~Light() { ActiveList<Light>::remove(*this); }
void Light::onEnable() { ActiveList<Light>::add(*this); }
void Light::onDisable() { ActiveList<Light>::remove(*this); }

}  // namespace quench
