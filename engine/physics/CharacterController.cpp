#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace quench {

namespace {
constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;  ///< (m) motions shorter than this are not swept
constexpr float kStepTolerance = 0.005f;  ///< (m) a ledge this much above stepOffset still counts
constexpr float kEdgeProbe = 0.02f;  ///< (m) how far past an edge the ground under it is looked for
}  // namespace

ColliderShapeDims CharacterController::shapeDims() const {
  const Vector3 s = transform().lossyScale();
  ColliderShapeDims d;
  d.kind = ColliderShapeDims::Capsule;
  d.direction = 1;
  d.radius = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
  d.height = std::max(std::fabs(height * s.y), 2 * d.radius);
  return d;
}

Bounds CharacterController::bounds() const {
  const ColliderShapeDims d = shapeDims();
  const Vector3 c = worldCenter();
  const Vector3 e{d.radius, d.height * 0.5f, d.radius};
  return {c - e, c + e};
}

int CharacterController::move(Vector3 motion) {
  PhysicsWorld* pw = physicsWorld();
  Transform& t = transform();
  const Vector3 startCentre = worldCenter();
  const float dt = world().time().deltaTime;
  flags_ = CollisionFlags::None;
  if (!pw) {
    // Not in a physics world (disabled, or none exists): nothing to collide with.
    t.setPosition(t.position() + motion);
    velocity_ = dt > 0 ? motion / dt : Vector3{};
    return flags_;
  }
  if (motion.length() < minMoveDistance) {
    velocity_ = {};
    return flags_;
  }

  const ColliderShapeDims d = shapeDims();
  const float skin = std::max(skinWidth, 0.0f);
  const float minGroundY = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * kDegToRad);
  const Vector3 up = Vector3::up();

  // Standing still on ground that has not changed, pressed down by no more than the last move
  // looked: the sweeps would end where the capsule is.
  const bool pressedOnly = motion.x * motion.x + motion.z * motion.z <= kTiny * kTiny && motion.y <= 0;
  const float pressReach = std::max(-motion.y, 0.0f) + std::max(stepOffset, 0.0f);
  if (pressedOnly && grounded_ && standing_.valid && startCentre == standing_.centre &&
      pressReach <= standing_.reach && d == standing_.dims && skinWidth == standing_.skinWidth &&
      stepOffset == standing_.stepOffset && slopeLimit == standing_.slopeLimit) {
    const Collider* ground = standing_.ground.get();
    if (ground && ground->isActiveAndEnabled() && ground->physics_ == pw &&
        ground->bulletChanges_ == standing_.groundChanges) {
      flags_ = CollisionFlags::Below;
      velocity_ = {};
      return flags_;
    }
  }
  standing_.valid = false;
  auto sweep = [&](Vector3 from, Vector3 to) { return pw->sweepCharacter(*this, d.radius, d.height, from, to); };
  // The height of the ground under a hit below, if it is ground. The sweep's normal at an edge
  // points from the edge to the capsule's rounded bottom, which looks steep; the surface just
  // beyond the edge tells.
  auto groundUnder = [&](const PhysicsWorld::SweepHit& h, Vector3 centre) -> std::optional<float> {
    if (h.normal.y >= minGroundY) return h.point.y;
    Vector3 out{h.point.x - centre.x, 0, h.point.z - centre.z};
    if (out.sqrLength() < kEpsilon) return std::nullopt;
    const Vector3 probe = h.point + out.normalized() * kEdgeProbe + Vector3::up() * kEdgeProbe;
    auto ground = pw->characterGroundProbe(*this, probe, 2 * kEdgeProbe);
    if (!ground || ground->normal.y < minGroundY) return std::nullopt;
    return ground->point.y;
  };
  // Moves from `from` towards `to`, stopping `skin` short of whatever is hit.
  auto advance = [&](Vector3 from, Vector3 to, PhysicsWorld::SweepHit& hit) {
    const Vector3 delta = to - from;
    const float len = delta.length();
    if (len < kTiny) {
      hit = {};
      return to;
    }
    hit = sweep(from, to);
    if (!hit.hit) return to;
    return from + delta / len * std::max(0.0f, hit.fraction * len - skin);
  };

  const bool wasGrounded = grounded_;
  const float vertical = motion.y;
  const Vector3 horizontal{motion.x, 0, motion.z};
  const float startBottom = startCentre.y - d.height * 0.5f;

  // One try at the whole move, with or without climbing; returns false when a climb ended on
  // something that is not ground (a ledge too tall, a steep edge), which the caller undoes.
  struct Outcome {
    Vector3 pos;
    int flags = CollisionFlags::None;
    bool grounded = false;
    Collider* ground = nullptr;  ///< what it stands on
  };
  auto attempt = [&](bool climb, Outcome& out) {
    Vector3 pos = startCentre;
    int flags = CollisionFlags::None;
    PhysicsWorld::SweepHit hit;

    // (1) Up: the step height when walking from the ground, plus any upward motion.
    const float stepUp = climb ? std::max(stepOffset, 0.0f) : 0.0f;
    const float upWanted = stepUp + std::max(vertical, 0.0f);
    const Vector3 raised = advance(pos, pos + up * upWanted, hit);
    if (hit.hit && vertical > 0) flags |= CollisionFlags::Above;
    const float upMoved = Vector3::dot(raised - pos, up);
    pos = raised;

    // (2) Along the ground, sliding along what blocks the way.
    Vector3 target = pos + horizontal;
    for (int i = 0; i < kSlideIterations; ++i) {
      pos = advance(pos, target, hit);
      if (!hit.hit) break;
      Vector3 n = hit.normal;
      if (n.y < minGroundY) {
        // A wall: slide along it without climbing it.
        flags |= CollisionFlags::Sides;
        n.y = 0;
        n = n.normalized();
        if (n.sqrLength() < kEpsilon) break;
      }
      Vector3 rest = target - pos;
      rest -= n * Vector3::dot(rest, n);
      if (rest.sqrLength() < kTiny * kTiny) break;
      target = pos + rest;
    }

    // (3) Down: back by what went up, plus any downward motion, plus a step more to follow the
    // ground down slopes and steps when walking.
    const float downWanted = upMoved + std::max(-vertical, 0.0f);
    const float snap = (wasGrounded && vertical <= 0) ? std::max(stepOffset, 0.0f) : 0.0f;
    const float reach = downWanted + snap;
    bool grounded = false;
    bool steepAfterClimb = false;
    if (reach > kTiny) {
      hit = sweep(pos, pos - up * reach);
      const float travel = hit.fraction * reach;
      // Ground is never higher than a step above the ground the move began on (the capsule
      // hovers a skin above that), or a rounded bottom would ride up taller edges.
      const std::optional<float> ground = hit.hit ? groundUnder(hit, pos - up * travel) : std::nullopt;
      const bool isGround = ground && *ground <= startBottom - skin + std::max(stepOffset, 0.0f) + kStepTolerance;
      if (!hit.hit) {
        pos -= up * downWanted;  // nothing below within reach: fall by the motion only
      } else if (isGround) {
        pos -= up * std::max(0.0f, travel - skin);
        grounded = true;
        flags |= CollisionFlags::Below;
        out.ground = hit.collider;
      } else if (travel <= downWanted) {
        steepAfterClimb = stepUp > 0;
        // Too steep to stand on: slide down along it by what is left of the downward motion.
        pos -= up * std::max(0.0f, travel - skin);
        Vector3 rest = up * -(downWanted - travel);
        rest -= hit.normal * Vector3::dot(rest, hit.normal);
        PhysicsWorld::SweepHit slide;
        pos = advance(pos, pos + rest, slide);
        flags |= CollisionFlags::Sides;
      } else {
        pos -= up * downWanted;  // steep ground only within the snap: do not cling to it
      }
    }
    out.pos = pos;
    out.flags = flags;
    out.grounded = grounded;
    if (!grounded) out.ground = nullptr;
    return !steepAfterClimb;
  };

  Outcome result;
  const bool climb = wasGrounded && horizontal.sqrLength() > kTiny * kTiny;
  if (!attempt(climb, result) && climb) attempt(false, result);
  const Vector3 pos = result.pos;
  flags_ = result.flags;
  grounded_ = result.grounded;

  t.setPosition(t.position() + (pos - startCentre));
  pw->characterMoved(*this);
  velocity_ = dt > 0 ? (pos - startCentre) / dt : Vector3{};

  // Landed where it began, pressed down onto static ground: the next such move can be skipped.
  const Collider* ground = result.ground;
  if (pressedOnly && grounded_ && ground && !ground->attachedRigidbody() && !ground->isCharacter_ &&
      (pos - startCentre).sqrLength() < kTiny * kTiny) {
    standing_.valid = true;
    standing_.centre = worldCenter();
    standing_.ground = const_cast<Collider*>(ground);
    standing_.groundChanges = ground->bulletChanges_;
    standing_.dims = d;
    standing_.skinWidth = skinWidth;
    standing_.stepOffset = stepOffset;
    standing_.slopeLimit = slopeLimit;
    standing_.reach = pressReach;
  }
  return flags_;
}

bool CharacterController::simpleMove(Vector3 speed) {
  const float dt = world().time().deltaTime;
  const float g = physicsWorld() ? -physicsWorld()->gravity().y : 9.81f;
  fallSpeed_ = grounded_ ? 0.0f : fallSpeed_ + g * dt;
  move(Vector3{speed.x, 0, speed.z} * dt + Vector3{0, -(fallSpeed_ + g * dt) * dt, 0});
  return grounded_;
}

}  // namespace quench

using quench::CharacterController;
QUENCH_COMPONENT_BASE(CharacterController, quench::Collider) {
  type.field("radius", &CharacterController::radius).unit("m");
  type.field("height", &CharacterController::height).unit("m");
  type.field("stepOffset", &CharacterController::stepOffset).unit("m");
  type.field("slopeLimit", &CharacterController::slopeLimit).range(0, 90).unit("degrees");
  type.field("skinWidth", &CharacterController::skinWidth).unit("m");
  type.field("minMoveDistance", &CharacterController::minMoveDistance).unit("m");
}
