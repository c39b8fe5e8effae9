#pragma once
// A rocket of the launcher. Loaded it rides along inactive; fired, it flies straight ahead at
// Speed with a wobble that changes every 2 s, trailing smoke and flame, and bursts when
// something lies within 1.4 m ahead or after 10 s: a physical explosion (area damage) and a
// visual burst are left, and the smoke trail lingers 7 s while the rocket is gone.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/Prefab.h"

namespace quench::game {

class Rocket : public Behaviour {
 public:
  bool Activate = false;  ///< false while loaded, true once fired
  float Speed = 0;        ///< (m/s)
  int Scatter = 0;        ///< (degrees/s) bound of the wobble rate, upper end excluded
  AssetRef<Prefab> physicExplosion;  ///< carries Explosion
  AssetRef<Prefab> graphicExplosion; ///< carries GraphicExplosion
  Ref<Transform> Smoke;   ///< trail object with a particle emitter
  Ref<Transform> Fire;    ///< flame object with a particle emitter

  static constexpr float kReach = 1.4f;         ///< (m) of the look-ahead ray and of the burst point
  static constexpr float kLifetime = 10;        ///< (s) of flight before it bursts anyway
  static constexpr float kWobblePeriod = 2;     ///< (s) between wobble changes
  static constexpr float kSmokeLinger = 7;      ///< (s) the trail stays after the burst

  void start() override;
  void update() override;

  void Dead();

  int wobble() const { return _scatter; }
  float flightTime() const { return lifetimeout; }

 private:
  float timeout = 0;
  float lifetimeout = 0;
  int _scatter = 0;
};

}  // namespace quench::game
