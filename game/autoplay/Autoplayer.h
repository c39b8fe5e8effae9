#pragma once
// Plays the running mission the way a player does: before each frame it looks at the world
// (where the player, the enemies, the fire and the open dialogs are), then moves the stick,
// turns the camera and presses the on-screen controls, feeding the same input a finger or a
// keyboard would, at the same moment a script's commands run. It is a tool for testing the
// missions' balance and a demo mode, not a cheat: it never calls the game's operations, and
// everything it does goes through the player's own controls.
//
// When the mission has ended (won or failed) it ends the run, a moment later; with a script
// leading through the menus it waits for the next mission instead.
//
// It can write what it does as a script (`frames`, `axis`, `press`, `release`, `click`), which
// replays the same run on the same seed.
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace quench {
class Button;
class Camera;
class Transform;
class World;
}  // namespace quench

namespace quench::game {

class Autoplayer {
 public:
  float engageRange = 28;     ///< (m) how close it walks to an enemy before it stands and shoots
  float driveFrom = 70;       ///< (m) a target this far off is driven to, where the vehicle serves
  float getOutAt = 32;        ///< (m) it leaves the vehicle this close to the target
  float keepAway = 17;        ///< (m) it backs off from an enemy closer than this (their guns' reach)
  float hoseRange = 6;        ///< (m) how close it walks to the fire's edge before it sprays
  float fireClearance = 2.5f;  ///< (m) nearer the fire's edge than this it backs out (the flames burn)
  float aimTolerance = 2.5f;  ///< (degrees) of aim error under which it pulls the trigger
  float turnGain = 0.25f;     ///< pointer motion fed per degree of aim error
  float tapInterval = 0.2f;   ///< (s) between taps on the fire control

  // Seed 1 plays with the values above. Any other seed draws a player of its own round them
  // (each within a fifth or so either way): runs on several seeds then test the missions against
  // players who walk in closer or stay farther back, aim longer or shoot sooner, not one player
  // whose bullets spread a little differently. What keeps it alive at the fire stays as it is.
  void takeTemperament(uint64_t seed);

  // Looks and feeds the input of the next frame.
  void beforeFrame(World& world);

  // Whether the run ends with the first mission that ends (the default), or it waits for the
  // next mission to start (a script leads through the menus in between).
  void setEndsRun(bool ends) { endsRun_ = ends; }
  // Writes every input it feeds to `out` as script lines (nullptr: stops writing).
  void recordTo(std::ostream* out) { record_ = out; }

  // What it is doing now, as logged ("briefing", "fight", "extinguish", "won", "failed").
  const std::string& activity() const { return activity_; }

 private:
  enum class Goal { Enemy, Fire, Place };
  struct Target {
    Goal goal = Goal::Enemy;
    Ref<Transform> transform;
    Vector3 aimPoint;
    std::string why;  ///< for the log
  };

  void play(World& world);
  std::string missionSummary(const World& world) const;
  void setActivity(const std::string& activity, const std::string& detail);
  bool chooseTarget(const World& world, const Vector3& from, Target& out) const;
  // (m) on the ground from `from` to the nearest point of `target`'s collider (its position when
  // it has none).
  static float flatDistanceTo(const Transform& target, const Vector3& from);
  // Feeds the pointer motion that turns the camera toward `point`; true when it looks there.
  bool lookAt(World& world, const Camera& camera, const Vector3& point);
  // Feeds the stick toward `destination` along the navigation mesh.
  void walkToward(World& world, const Transform& player, const Camera& camera, const Vector3& destination);
  void stopWalking(World& world);
  // Where to back off to from `threat`: straight back, or along the wall when that is one.
  Vector3 retreatPoint(const World& world, const Vector3& me, const Vector3& threat);
  bool canSee(const World& world, const Camera& camera, const Target& target) const;
  // Takes the vehicle for a far target and gets out near it; true while driving.
  bool drive(World& world, const Vector3& me, const Target& target, float distance);
  // Reloads an empty weapon, switches away from one with nothing left, and takes the launcher
  // for a group or the rifle for a far target. True while it is busy with that this frame.
  bool handleWeapons(World& world, const Target& target, float distance, size_t enemiesNearTarget);
  // Holds or lifts the on-screen control calling `method`.
  void hold(World& world, const char* method, bool down);
  void tap(Button& control);
  void releaseControls(World& world);
  // Feeds an axis, writing it to the recording when it changes.
  void setAxis(World& world, const char* axis, float value);
  void note(const std::string& command);

  std::string activity_;
  bool fireHeld_ = false;
  bool hoseHeld_ = false;
  float tapTimer_ = 0;
  float weaponTimer_ = 0;
  float vehicleTimer_ = 0;
  bool drove_ = false;
  float carStuck_ = 0;  ///< (s) the driven car has stood still  ///< (s) until it may touch the vehicle control again  ///< (s) until it may touch the weapon controls again
  double startedAt_ = 0;  ///< (s) game time when the briefing was closed
  static constexpr float kEndPause = 1.5f;  ///< (s) the end dialog shows before the run ends
  float endTimer_ = 0;
  bool endsRun_ = true;
  bool newMission_ = false;  ///< a mission ended and the next one's briefing is still to come
  // Getting unstuck: where it stood a while ago, and a sidestep in progress.
  Vector3 lastCheckPosition_;
  float stuckTimer_ = 0;
  float sidestepTimer_ = 0;
  float sidestepSign_ = 1;
  int sidesteps_ = 0;
  // Backing off from enemies: the spot it is making for, kept a moment so it does not waver.
  Vector3 retreatTo_;
  float retreatTimer_ = 0;
  static constexpr float kRetreatStep = 6;    ///< (m) how far ahead the spot lies
  static constexpr float kRetreatHold = 0.5f; ///< (s) before it looks again

  std::ostream* record_ = nullptr;
  long calls_ = 0;         ///< frames seen so far
  long recordedUpTo_ = 0;  ///< frames already written to the recording
  float fed_[4] = {};      ///< last value written per axis: Horizontal, Vertical, Mouse X, Mouse Y
};

}  // namespace quench::game
