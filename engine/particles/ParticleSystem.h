#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/particles/Particle.h"

namespace quench {

class ParticleSimulation;

// Emits particles from its object's position into a cone around the object's forward and moves
// them on the CPU, in world space, once per frame after the late updates (ParticleSimulation
// system). Sizes and colours go from their start to their end value over each particle's life.
// With `collision` on, each particle's move is a ray cast through the PhysicsWorld; a hit costs
// it `lifetimeLoss` of its lifetime (1 kills it) and bounces it back by `collisionBounce`, and
// onParticleCollision goes, at most once per collider per frame, to the behaviours of this
// object (with the object hit: the body's when the collider belongs to one) and to those of the
// collider's object (with this object).
class ParticleSystem : public Behaviour {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  // --- emission ---
  float duration = 5.0f;  ///< (s) one cycle
  bool looping = true;    ///< start a new cycle after each one; else stop emitting
  bool playOnAwake = true;  ///< play each time the component is enabled
  float emissionRate = 10.0f;  ///< (particles/s) while emitting
  // Bursts of the cycle: burstCounts[i] particles at burstTimes[i] seconds into each cycle.
  std::vector<float> burstTimes;
  std::vector<int> burstCounts;
  int maxParticles = 1000;  ///< emission waits while this many are alive

  // --- each particle ---
  float startLifetime = 5.0f;  ///< (s)
  float startSpeed = 5.0f;     ///< (m/s)
  float spreadAngle = 25.0f;   ///< (degrees) half-angle of the emission cone around forward
  float gravityModifier = 0.0f;  ///< scale of the physics world's gravity (−9.81 m/s² on y without one)
  float startSize = 1.0f;      ///< (m)
  float sizeStart = 1.0f;      ///< size multiplier at birth
  float sizeEnd = 1.0f;        ///< size multiplier at death
  Color colorStart = Color::white();
  Color colorEnd = Color::white();

  // --- world collision ---
  bool collision = false;
  float collisionBounce = 0.0f;  ///< 0 stops the normal speed at a hit, 1 reflects it whole
  float lifetimeLoss = 1.0f;     ///< fraction of the lifetime lost at each hit; 1 kills the particle
  bool collideWithTriggers = false;
  bool sendCollisionMessages = true;

  void play();
  // Stops emitting; live particles carry on until they die, unless `clear`.
  void stop(bool clear = false);
  void clear();
  // Emits `count` particles now, playing or not.
  void emit(int count);
  bool isEmitting() const { return emitting_; }
  // Emitting, or with particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  size_t particleCount() const { return particles_.size(); }
  // The live particles, for renderers.
  const std::vector<Particle>& particles() const { return particles_; }
  // (s) time into the current cycle.
  float cycleTime() const { return cycleTime_; }

  void onEnable() override;
  void onDisable() override;

  void addBurst(float time, int count) {
    burstTimes.push_back(time);
    burstCounts.push_back(count);
  }

 private:
  friend class ParticleSimulation;
  // Ages, moves and emits for `dt` seconds, then sends the frame's collision messages.
  void simulate(float dt);
  void spawn(int count);

  ParticleSimulation* simulation_ = nullptr;
  int slot_ = -1;  ///< index in the simulation's list
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0;     ///< (s)
  float emitCarry_ = 0;     ///< fraction of a particle owed by the rate
};

}  // namespace quench
