#pragma once
// Plays the running mission the way a player does: it looks at the world (where the player,
// the enemies, the fire and the open dialogs are), then moves the stick, turns the camera and
// presses the on-screen controls, feeding the same input a finger or a keyboard would. It is a
// tool for testing the missions' balance and a demo mode, not a cheat: it never calls the
// game's operations directly, and what it does goes through the player's own controls.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace quench {
class Button;
class Camera;
}  // namespace quench

namespace quench::game {

class Autoplayer : public Behaviour {
 public:
  float engageRange = 28;   ///< (m) how close it walks to an enemy before it stands and shoots
  float hoseRange = 6;      ///< (m) how close it walks to the fire before it sprays
  float aimTolerance = 2.5f;  ///< (degrees) of aim error under which it pulls the trigger
  float turnGain = 0.25f;   ///< pointer motion fed per degree of aim error
  float tapInterval = 0.2f;  ///< (s) between taps on the fire control

  void update() override;

  // What it is doing now, as logged ("briefing", "fight", "extinguish", "won", "failed").
  const std::string& activity() const { return activity_; }

 private:
  struct Target {
    Ref<Transform> transform;
    Vector3 aimPoint;
    bool isFire = false;
  };

  std::string missionSummary() const;
  void setActivity(const std::string& activity, const std::string& detail);
  bool chooseTarget(const Vector3& from, Target& out) const;
  // Feeds the pointer motion that turns the camera toward `point`; true when it looks there.
  bool lookAt(const Camera& camera, const Vector3& point);
  // Feeds the stick toward `destination` along the navigation mesh.
  void walkToward(const Transform& player, const Camera& camera, const Vector3& destination);
  void stopWalking();
  bool canSee(const Camera& camera, const Target& target) const;
  // Holds or lifts the on-screen control calling `method`.
  void hold(const char* method, bool down);
  void releaseControls();

  std::string activity_;
  bool fireHeld_ = false;
  bool hoseHeld_ = false;
  float tapTimer_ = 0;
  double startedAt_ = 0;  ///< (s) game time when the briefing was closed
  // Getting unstuck: where it stood a while ago, and a sidestep in progress.
  Vector3 lastCheckPosition_;
  float stuckTimer_ = 0;
  float sidestepTimer_ = 0;
  float sidestepSign_ = 1;
};

}  // namespace quench::game
