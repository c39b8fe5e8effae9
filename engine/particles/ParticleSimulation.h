#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Subsystem.h"

namespace quench {

class Component;
class ParticleSystem;

// Moves every enabled ParticleSystem once per frame, after the late updates: add it with
// world.addSystem<ParticleSimulation>(), after the PhysicsWorld if particles collide.
class ParticleSimulation : public Subsystem {
 public:
  ~ParticleSimulation() override;

  void lateStep(World& world, float dt) override;
  // Every enabled system on an active object, in the order they were enabled.
  const std::vector<ParticleSystem*>& systems() const { return systems_; }
  size_t systemCount() const { return systems_.size(); }

  // The particle system of `c`'s world; logs an error naming `c` and returns nullptr if none.
  static ParticleSimulation* of(const Component& c);

 private:
  friend class ParticleSystem;
  void add(ParticleSystem& ps);
  void remove(ParticleSystem& ps);

  std::vector<ParticleSystem*> systems_;
};

}  // namespace quench
