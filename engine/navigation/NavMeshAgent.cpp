/*
 * Keeps one agent's destination and path state, and turns requests into calls on the
 * NavigationSystem and its Detour crowd. onEnable hands the agent to the system and onDisable
 * takes it out; a crowdIndex_ of 0 or more marks a place in the crowd. The flags hasDestination_,
 * requested_ and arrived_ decide whether a new target is ignored, followed along the current path
 * or planned from scratch.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace quench {

QUENCH_COMPONENT(NavMeshAgent) {
  type.field("speed", &NavMeshAgent::speed).range(0, 100).unit("m/s");
  type.field("acceleration", &NavMeshAgent::acceleration).range(0, 1000).unit("m/s²");
  type.field("angularSpeed", &NavMeshAgent::angularSpeed).range(0, 10000).unit("degrees/s");
  type.field("radius", &NavMeshAgent::radius).range(0.01f, 10).unit("m");
  type.field("height", &NavMeshAgent::height).range(0.01f, 20).unit("m");
  type.field("stoppingDistance", &NavMeshAgent::stoppingDistance).range(0, 100).unit("m");
  type.field("baseOffset", &NavMeshAgent::baseOffset).unit("m");
  type.field("autoBraking", &NavMeshAgent::autoBraking);
  type.field("updatePosition", &NavMeshAgent::updatePosition);
  type.field("updateRotation", &NavMeshAgent::updateRotation);
  type.field("avoidanceQuality", &NavMeshAgent::avoidanceQuality).range(0, 4);
  type.method("ResetPath", &NavMeshAgent::resetPath);
}

namespace {
// (m) a new target closer than this to the current one keeps the path being walked.
constexpr float kRetargetDistance = 0.1f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}  // namespace

bool NavMeshAgent::setDestination(Vector3 target) {
  // Measured from the last accepted target, so small moves add up: steps of 0.06 m are ignored
  // once, then accepted at 0.12 m.
  const bool near = hasDestination_ && (target - destination_).sqrLength() < kRetargetDistance * kRetargetDistance;
  if (near && (requested_ || arrived_)) return crowdIndex_ >= 0;
  // Walking to a destination that moves (a robot after the player): the path it has is followed
  // to the new point if it can be, which costs far less than planning again.
  const bool walking = hasDestination_ && requested_ && !arrived_ && !isStopped;
  destination_ = target;
  hasDestination_ = true;
  // destination_ is written first because followTarget is passed only the agent. On success
  // arrived_ and status_ keep their values; otherwise a full request follows.
  if (walking && system_ && crowdIndex_ >= 0 && system_->followTarget(*this)) return true;
  arrived_ = false;
  status_ = NavMeshPathStatus::Invalid;
  // The destination stays stored even though the result is false.
  if (!system_ || crowdIndex_ < 0) return false;  // asked for once the agent is placed
  if (isStopped) {
    requested_ = false;  // asked for when the agent walks on
    return true;
  }
  return system_->requestTarget(*this);
}

bool NavMeshAgent::hasPath() const {
  // setDestination puts status_ back to Invalid before a new plan, so an old path's status does
  // not count for the new target.
  return hasDestination_ && crowdIndex_ >= 0 && status_ != NavMeshPathStatus::Invalid;
}

bool NavMeshAgent::pathPending() const {
  if (!hasDestination_ || crowdIndex_ < 0 || !requested_ || arrived_) return false;
  const unsigned char s = system_->crowd()->getAgent(crowdIndex_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  return hasPath() ? status_ : NavMeshPathStatus::Invalid;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0;
  if (crowdIndex_ < 0) return kInfinity;
  // baseOffset is taken off to compare at mesh height: a transform at y 1.5 with offset 0.5 is
  // level with a path end at y 1.
  if (arrived_) return Vector3::distance(transform().position() - Vector3::up() * baseOffset, pathEnd_);
  return remaining_;
}

// The flags are cleared even outside the crowd, so a destination stored before placement is
// dropped too.
void NavMeshAgent::resetPath() {
  hasDestination_ = false;
  requested_ = false;
  followPending_ = false;
  arrived_ = false;
  status_ = NavMeshPathStatus::Invalid;
  if (system_ && crowdIndex_ >= 0) system_->crowd()->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::warp(Vector3 position) {
  if (!system_) return false;
  return system_->warp(*this, position);
}

Vector3 NavMeshAgent::velocity() const {
  if (!system_ || crowdIndex_ < 0) return {};
  const float* v = system_->crowd()->getAgent(crowdIndex_)->vel;
  return {v[0], v[1], v[2]};
}

Vector3 NavMeshAgent::desiredVelocity() const {
  if (!system_ || crowdIndex_ < 0) return {};
  // dvel is what steering asks for before avoidance and the acceleration limit, so it can differ
  // from velocity().
  const float* v = system_->crowd()->getAgent(crowdIndex_)->dvel;
  return {v[0], v[1], v[2]};
}

bool NavMeshAgent::isOnNavMesh() const {
  return system_ && crowdIndex_ >= 0 &&
         system_->crowd()->getAgent(crowdIndex_)->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavMeshAgent::onEnable() {
  if (auto* system = world().findSystem<NavigationSystem>()) {
    system->addAgent(*this);
  } else {
    Log::error("NavMeshAgent on \"" + gameObject().name() +
               "\" will not move: the world has no NavigationSystem (add one with "
               "world.addSystem<NavigationSystem>() before building the scene).");
  }
}

void NavMeshAgent::onDisable() {
  if (system_) system_->removeAgent(*this);
}

}  // namespace quench
