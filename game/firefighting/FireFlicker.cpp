/*
 * Remembers the light's starting intensity and a phase taken from the object's position, then each
 * frame sets the intensity from a sum of sine waves over game time.
 */
#include "game/firefighting/FireFlicker.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench::game {

QUENCH_COMPONENT(FireFlicker) {
  type.field("Light", &FireFlicker::Light);
  type.field("amount", &FireFlicker::amount).range(0, 1);
  type.field("speed", &FireFlicker::speed).range(0, 10);
}

void FireFlicker::start() {
  if (!Light) Light = getComponent<quench::Light>();
  if (quench::Light* l = Light.get()) base_ = l->intensity;
  // Fires side by side flicker apart.
  const Vector3 p = transform().position();
  // Two fires 2 m apart along x differ by 3.4 in phase.
  phase_ = p.x * 1.7f + p.z * 0.9f;
}

void FireFlicker::update() {
  quench::Light* l = Light.get();
  if (!l) return;
  const float t = static_cast<float>(world().time().time) * speed + phase_;
  // Three incommensurate waves read as irregular; their sum stays within -1..1.
  const float wave = 0.5f * std::sin(t * 7.3f) + 0.3f * std::sin(t * 13.1f + 1.3f) + 0.2f * std::sin(t * 23.7f + 2.1f);
  // Scales the stored start value, not the current one, so changes never build up: base 2 with
  // amount 0.3 stays within 1.4 to 2.6.
  l->intensity = base_ * (1 + amount * wave);
}

}  // namespace quench::game
