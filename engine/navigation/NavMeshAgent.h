#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace quench {

class NavigationSystem;

enum class NavMeshPathStatus {
  Complete,  ///< the path reaches the destination
  Partial,   ///< the destination cannot be reached; the path ends as close as it gets
  Invalid,   ///< no path (no destination, or the agent is off the mesh)
};

// A character that finds its way over the baked navigation mesh. The NavigationSystem moves it
// with the other agents (steering, avoidance, separation) once per frame and writes the result
// to the transform: the position on the mesh plus `baseOffset`, and a turn towards the motion
// at `angularSpeed`. Moving the transform from other code teleports the agent there. Leaves the
// crowd while disabled or inactive. Needs a NavigationSystem in the world.
class NavMeshAgent : public Behaviour {
 public:
  float speed = 3.5f;           ///< (m/s) top speed
  float acceleration = 8.0f;    ///< (m/s²) how fast speed is gained and lost
  float angularSpeed = 120.0f;  ///< (degrees/s) turning rate towards the motion
  float radius = 0.5f;          ///< (m) kept clear of other agents
  float height = 2.0f;          ///< (m)
  float stoppingDistance = 0;   ///< (m) the agent stops this far before its destination
  float baseOffset = 0;         ///< (m) height of the transform above the mesh
  // Slows down so the stop lands at the stopping distance; off, it runs in at full speed and
  // brakes from there.
  bool autoBraking = true;
  bool updatePosition = true;
  bool updateRotation = true;
  int avoidanceQuality = 3;  ///< 0 none, 1 low ... 4 highest

  // Stopped agents brake to a halt and keep their destination; clearing it walks on.
  bool isStopped = false;

  // Walks to the point of the mesh nearest `target`. Cheap to call every frame: a target within
  // a few centimetres of the current one changes nothing, and one that moved a little from where
  // the path was planned to (less than a quarter of the agent's distance from there, or a metre)
  // is reached by stretching the path over the mesh to it, unless a wall or a gap stands between.
  // False when the agent is not on a mesh or nothing walkable is near the target.
  bool setDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  bool hasPath() const;
  // A path has been asked for and the crowd has not answered yet.
  bool pathPending() const;
  NavMeshPathStatus pathStatus() const;
  // (m) along the path to the destination; infinity while unknown (pending, or off the mesh).
  float remainingDistance() const;
  // Forgets the destination; the agent brakes to a halt.
  void resetPath();
  // Moves the agent (and its transform) to the mesh point nearest `position`.
  bool warp(Vector3 position);
  Vector3 velocity() const;         ///< (m/s)
  Vector3 desiredVelocity() const;  ///< (m/s) where steering wants to go
  bool isOnNavMesh() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavigationSystem;
  NavigationSystem* system_ = nullptr;
  int crowdIndex_ = -1;          ///< slot in the crowd; -1 when not in it
  Vector3 destination_{};
  bool hasDestination_ = false;
  bool requested_ = false;       ///< the crowd has been given the current destination
  // The destination moved while its path was still being planned; the path is stretched to it
  // once the crowd has answered.
  bool followPending_ = false;
  bool arrived_ = false;         ///< within the stopping distance; the crowd's target is cleared
  bool appliedStop_ = false;     ///< isStopped as last handed to the crowd
  Vector3 requestedTarget_{};    ///< the mesh point last planned to (not the ones followed since)
  Vector3 lastWritten_{};        ///< transform position written after the last crowd update
  bool wroteOnce_ = false;
  float remaining_ = 0;          ///< (m) from the last crowd update
  Vector3 pathEnd_{};            ///< where the path ended when the agent arrived
  NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
  bool offMeshReported_ = false;
  // Parameters last handed to the crowd, to push only changes.
  float pushedSpeed_ = -1, pushedAccel_ = -1, pushedRadius_ = -1, pushedHeight_ = -1;
  int pushedQuality_ = -1;
};

}  // namespace quench
