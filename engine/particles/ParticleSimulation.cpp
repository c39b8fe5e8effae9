/*
 * Holds the list of registered particle systems and steps each of them once per late step. A
 * system and its list entry are tied by a back-pointer and a slot index, which add() sets and
 * remove() and the destructor reset, so a system that outlives the simulation never calls into it.
 */
#include "engine/particles/ParticleSimulation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

namespace quench {

ParticleSimulation::~ParticleSimulation() {
  for (ParticleSystem* ps : systems_) {
    ps->simulation_ = nullptr;
    ps->slot_ = -1;
  }
}

ParticleSimulation* ParticleSimulation::of(const Component& c) {
  if (auto* s = c.world().findSystem<ParticleSimulation>()) return s;
  Log::error(c.type().name + " on \"" + c.gameObject().name() +
             "\" will not move: the world has no ParticleSimulation system. Add one with "
             "world.addSystem<ParticleSimulation>().");
  return nullptr;
}

void ParticleSimulation::add(ParticleSystem& ps) {
  if (ps.simulation_) return;
  ps.simulation_ = this;
  ps.slot_ = static_cast<int>(systems_.size());
  systems_.push_back(&ps);
}

void ParticleSimulation::remove(ParticleSystem& ps) {
  if (ps.simulation_ != this) return;
  const auto slot = static_cast<size_t>(ps.slot_);
  // The last entry fills the gap and takes over its slot number, so removal needs no search.
  systems_[slot] = systems_.back();
  systems_[slot]->slot_ = static_cast<int>(slot);
  systems_.pop_back();
  ps.simulation_ = nullptr;
  ps.slot_ = -1;
}

void ParticleSimulation::lateStep(World& /*world*/, float dt) {
  if (dt <= 0) return;  // time stands still
  // Collision messages may disable or enable systems; work from a list of references.
  std::vector<Ref<ParticleSystem>> list(systems_.begin(), systems_.end());
  // A system destroyed or disabled by an earlier one's messages is skipped; one enabled meanwhile
  // waits for the next step.
  for (auto& r : list)
    if (ParticleSystem* ps = r.get(); ps && ps->simulation_ == this) ps->simulate(dt);
}

}  // namespace quench
