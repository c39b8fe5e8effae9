#pragma once
// An enemy robot's gun (a robot may carry several, each with its own rate). While the robot's
// Robot_Move says the player is in range, it fires every RateOfSpeed seconds: the muzzle
// effects emit for the frame of the shot, the muzzle lights burn for about 0.1 s after it, and
// every shot hits. A hit is not traced through the scene: the gun fills a damage record and
// raises onBulletHitPlayer, which the player's side turns into lost health (see
// PlayerBulletReceiver). With no one listening no record is made.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "game/enemies/Robot_Move.h"
#include "packages/character/DamageData.h"

namespace quench {
class ParticleSystem;
}

namespace quench::game {

class Robot_Gun : public Behaviour {
 public:
  // Every shot: the damage record and whether the player should play a hit reaction (always).
  static inline Event<const character::DamageData&, bool> onBulletHitPlayer;

  int hitPower = 1;              ///< (points) damage of one shot
  float Accuracy = 0.01f;        ///< kept with the gun's settings; every shot hits
  Ref<Transform> spawn;          ///< kept with the gun's settings; shots are not traced
  Ref<Transform> lookAt;         ///< kept with the gun's settings; shots are not traced
  float RateOfSpeed = 0.5f;      ///< (s) between shots
  std::vector<Ref<Transform>> _MuzzleFlash;  ///< objects whose particle emitter flashes at a shot
  std::vector<Ref<::quench::Light>> _Light;  ///< muzzle lights: range 5 just after a shot, else 0
  Ref<Robot_Move> robot_move;    ///< whose CanShoot lets the gun fire

  void start() override;
  void update() override;

  // (s) counted since the last shot; held just above RateOfSpeed once reached.
  float rateCounter() const { return _rateofSpeed; }
  // Shots fired since the gun started, for its sound and for tests.
  int shotCount() const { return shots_; }

 private:
  void setEmitting(bool on);
  void setLightRange(float range);
  // The emitter on _MuzzleFlash[i]'s object, looked up again only when that entry changes or
  // the emitter found goes (one added later comes after it, so the first stays the first).
  ParticleSystem* emitterOf(size_t i);

  struct Flash {
    Ref<Transform> object;  ///< the _MuzzleFlash entry the emitter was found on
    Ref<ParticleSystem> emitter;
  };
  std::vector<Flash> flashes_;

  float _rateofSpeed = 0;
  float timeout = 0.2f;  ///< (s) since the last shot, for the lights
  Ref<Transform> player;
  int shots_ = 0;
};

}  // namespace quench::game
