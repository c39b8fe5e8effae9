/*
 * Describes the scene look's fields to the type system and picks the instance that applies to a
 * world. Enabling and disabling maintain one list of active instances, which current() scans
 * afresh on each call, so a switch shows at the next call.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

QUENCH_COMPONENT(RenderSettings) {
  type.field("ambientLight", &RenderSettings::ambientLight);
  type.field("fog", &RenderSettings::fog);
  // Listed in FogMode's order, as enum values are held as ints: ExponentialSquared is 2.
  type.field("fogMode", &RenderSettings::fogMode).names({"Linear", "Exponential", "ExponentialSquared"});
  type.field("fogColor", &RenderSettings::fogColor);
  type.field("fogDensity", &RenderSettings::fogDensity).range(0, 1).unit("1/m");
  type.field("fogStartDistance", &RenderSettings::fogStartDistance).unit("m");
  type.field("fogEndDistance", &RenderSettings::fogEndDistance).unit("m");
  type.field("skyColor", &RenderSettings::skyColor);
  type.field("horizonColor", &RenderSettings::horizonColor);
  type.field("groundColor", &RenderSettings::groundColor);
}

// Also runs for instances never enabled or already disabled, so remove must accept one that is not
// listed.
RenderSettings::~RenderSettings() { ActiveList<RenderSettings>::remove(*this); }
void RenderSettings::onEnable() { ActiveList<RenderSettings>::add(*this); }
void RenderSettings::onDisable() { ActiveList<RenderSettings>::remove(*this); }

const RenderSettings& RenderSettings::current(const World& world) {
  const RenderSettings* best = nullptr;
  // The list spans all worlds, hence the world test; a later-enabled match replaces best, whatever
  // the list's order.
  for (const RenderSettings* s : ActiveList<RenderSettings>::all())
    if (&s->world() == &world && (!best || ActiveList<RenderSettings>::enabledBefore(*best, *s))) best = s;
  // Never destroyed: an engine object must not outlive the object registry at exit.
  static const RenderSettings* defaults = new RenderSettings();
  return best ? *best : *defaults;
}

}  // namespace quench
