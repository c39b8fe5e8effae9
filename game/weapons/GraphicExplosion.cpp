#include "game/weapons/GraphicExplosion.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace quench::game {

QUENCH_COMPONENT(GraphicExplosion) { type.field("loopduration", &GraphicExplosion::loopduration).unit("s"); }

Color GraphicExplosion::channelFactor(double time, float loopduration) {
  // A period of 0 would make every weight NaN; it shows the weights of phase 0 instead.
  const double p = loopduration > 0 ? time / static_cast<double>(loopduration) : 0.0;
  constexpr double kTurn = 2 * std::numbers::pi;
  const double r = std::sin(kTurn * p) * 0.5 + 0.25;
  const double g = std::sin(kTurn * (p + 1.0 / 3.0)) * 0.5 + 0.25;
  const double b = std::sin(kTurn * (p + 2.0 / 3.0)) * 0.5 + 0.25;
  const double sum = r + g + b;
  return {static_cast<float>(r / sum), static_cast<float>(g / sum), static_cast<float>(b / sum), 0};
}

void GraphicExplosion::awake() {
  // Every burst animates its own copy: bursts that overlap in time must not share parameters.
  if (auto* renderer = gameObject().getComponent<MeshRenderer>(); renderer && renderer->material)
    renderer->material = std::make_shared<Material>(*renderer->material);
}

void GraphicExplosion::update() {
  world().destroy(gameObject(), kLife);
  const float dt = world().time().deltaTime;
  ramptime += 2 * dt;
  alphatime -= dt;
  auto* renderer = gameObject().getComponent<MeshRenderer>();
  if (!renderer || !renderer->material) return;
  Material& m = *renderer->material;
  m.colors["_ChannelFactor"] = channelFactor(world().time().time, loopduration);
  m.colors["_Range"] = Color{ramptime, 0, 0, 0};
  m.floats["_ClipRange"] = alphatime;
}

}  // namespace quench::game
