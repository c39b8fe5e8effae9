/*
 * Tips an object over by turning it between two rotations. start() fixes both the upright and the
 * lying one, and update() blends them by progress() until the duration has passed.
 */
#include "packages/character/LimpFall.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace quench::character {

QUENCH_COMPONENT(LimpFall) {
  type.field("duration", &LimpFall::duration).unit("s");
  type.field("angle", &LimpFall::angle).range(0, 180).unit("deg");
  type.field("direction", &LimpFall::direction);
}

float LimpFall::progress() const {
  if (duration <= 0) return 1;
  const float t = std::clamp(elapsed_ / duration, 0.0f, 1.0f);
  // Halfway through the time this gives 0.25, about 21 of 85 degrees.
  return t * t;  // a body that tips gathers speed as it goes
}

void LimpFall::start() {
  upright_ = transform().rotation();
  Vector3 toward{direction.x, 0, direction.z};
  if (toward.sqrLength() < kEpsilon) {
    const Vector3 back = -transform().forward();
    toward = {back.x, 0, back.z};
  }
  // A forward axis pointing straight up or down flattens to nothing, so world back stands in.
  toward = toward.sqrLength() < kEpsilon ? Vector3::back() : toward.normalized();
  const float a = std::clamp(angle, 0.0f, 180.0f) * kDegToRad;
  const Vector3 head = Vector3::up() * std::cos(a) + toward * std::sin(a);
  // Multiplied on the left, the tip acts in world space and keeps the facing.
  lying_ = Quaternion::fromToRotation(Vector3::up(), head) * upright_;
}

void LimpFall::update() {
  if (hasFallen()) return;
  elapsed_ += world().time().deltaTime;
  transform().setRotation(Quaternion::slerp(upright_, lying_, progress()));
}

}  // namespace quench::character
