#pragma once
#include "engine/physics/Collider.h"

namespace quench {

// Which sides of the capsule touched something during the last move().
struct CollisionFlags {
  static constexpr int None = 0;
  static constexpr int Sides = 1 << 0;
  static constexpr int Above = 1 << 1;
  static constexpr int Below = 1 << 2;
};

// An upright capsule moved by code, not by forces: move() sweeps it through the static and
// dynamic colliders with Bullet's convex sweep tests, slides along what it meets, climbs ledges
// up to stepOffset, and keeps to the ground while walking down slopes and steps. Other bodies
// collide with it as with a kinematic body, and triggers report it. The capsule ignores the
// transform's rotation; the scale's y scales the height, the larger of x and z the radius.
//
// How a move runs: (1) up by stepOffset (plus any upward part of the motion), (2) along the
// horizontal part, sliding along walls for a few iterations, (3) down by what went up plus any
// downward part, plus stepOffset more when it was grounded (so it follows steps down). Ground is
// a hit below whose slope is at most slopeLimit; on a steeper one the capsule slides off it.
class CharacterController : public Collider {
 public:
  CharacterController() { isCharacter_ = true; }

  float radius = 0.5f;       ///< (m)
  float height = 2.0f;       ///< (m) total, caps included
  float stepOffset = 0.3f;   ///< (m) tallest ledge climbed without jumping
  float slopeLimit = 45.0f;  ///< (degrees) steepest ground walked on
  float skinWidth = 0.02f;   ///< (m) gap kept between the capsule and what it touches
  float minMoveDistance = 0.0f;  ///< (m) shorter moves are ignored

  // Moves by `motion` metres in world space; returns CollisionFlags bits.
  int move(Vector3 motion);
  // Moves by speed·deltaTime horizontally with gravity applied as if grounded; true if grounded.
  bool simpleMove(Vector3 speed);
  bool isGrounded() const { return grounded_; }
  int collisionFlags() const { return flags_; }
  // (m/s) how far the last move went, over the frame's delta.
  Vector3 velocity() const { return velocity_; }

  Bounds bounds() const override;
  ColliderShapeDims shapeDims() const override;

 private:
  bool grounded_ = false;
  int flags_ = CollisionFlags::None;
  Vector3 velocity_{};
  float fallSpeed_ = 0;  ///< (m/s) for simpleMove
  // A character standing still on static ground, as its last move found it: while nothing of
  // this is different, a move that only presses it down would end where it stands, so it is
  // not swept again.
  struct Standing {
    bool valid = false;
    Vector3 centre{};  ///< (m) where that move left the capsule's centre
    Ref<Collider> ground;
    uint32_t groundChanges = 0;
    ColliderShapeDims dims{};
    float skinWidth = 0, stepOffset = 0, slopeLimit = 0;
    float reach = 0;  ///< (m) how far down that move looked
  };
  Standing standing_;
};

}  // namespace quench
