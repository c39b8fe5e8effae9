#pragma once
// Walks an enemy robot toward the player over the navigation mesh, stops it `stop_distance`
// away, drives its walk animation ("CanWalk") and tells its guns whether the player is close
// enough to shoot at. The player is looked up once, when the robot starts: a player who is
// switched off later (driving the vehicle) is still measured at where it was left.
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace quench::game {

class Robot_Move : public Behaviour {
 public:
  // True while the player is within shoot_distance; read by the robot's guns.
  bool CanShoot = false;
  float stop_distance = 0;   ///< (m) the robot stops walking this close to the player
  float shoot_distance = 0;  ///< (m) within this the robot may shoot

  // Finds the robot's animator and agent and the player; run by the engine when it starts.
  void start() override;
  void update() override;

 private:
  Ref<Animator> anim;
  Ref<Transform> target;  ///< the player, for distances
  Ref<NavMeshAgent> agent;
  Ref<GameObject> _player;
  Ref<Transform> _target;  ///< the player, as the destination
};

}  // namespace quench::game
