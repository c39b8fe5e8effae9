/*
 * Drives the player from input and reacts to its Health. Each update() retries the Health binding,
 * runs the strike cooldown down and then, unless dead, turns and moves the character relative to
 * the view, reports its ground speed to the animation and polls the attack button. The other half
 * is event driven: Health's signals record where a hit came from, trigger the flinch and handle
 * death. dead_ is the gate both halves share; once set, movement and strikes stop, and the last
 * recorded hit position decides which way the body falls.
 */
#include "packages/character/ThirdPersonController.h"

#include <algorithm>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "packages/character/AICharacter.h"
#include "packages/character/CharacterAnimation.h"
#include "packages/character/CharacterNotifications.h"

namespace quench::character {

QUENCH_COMPONENT(ThirdPersonController) {
  type.field("cameraTransform", &ThirdPersonController::cameraTransform);
  type.field("cameraRig", &ThirdPersonController::cameraRig);
  type.field("walkSpeed", &ThirdPersonController::walkSpeed).unit("m/s");
  type.field("aimWalkSpeed", &ThirdPersonController::aimWalkSpeed).unit("m/s");
  type.field("turnSpeed", &ThirdPersonController::turnSpeed).unit("deg/s");
  type.field("gravity", &ThirdPersonController::gravity).unit("m/s2");
  type.field("attackDamage", &ThirdPersonController::attackDamage).unit("points");
  type.field("attackReach", &ThirdPersonController::attackReach).unit("m");
  type.field("attackHeight", &ThirdPersonController::attackHeight).unit("m");
  type.field("attackRadius", &ThirdPersonController::attackRadius).unit("m");
  type.field("attackCooldown", &ThirdPersonController::attackCooldown).unit("s");
  type.field("attackButton", &ThirdPersonController::attackButton);
  type.method("setAiming", &ThirdPersonController::setAiming);
  type.method("attack", &ThirdPersonController::attack);
}

namespace {
// (m/s) downward speed kept while grounded, so the capsule follows slopes and steps down.
constexpr float kGroundStick = 2.0f;
// Stick deflections below this do not turn the character.
constexpr float kTurnThreshold = 0.1f;

Vector3 horizontalOf(Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

void ThirdPersonController::onEnable() { bindHealth(); }
void ThirdPersonController::start() { bindHealth(); }

// Called from onEnable, start and every update, so a Health added after this component is still
// found. The early return on a bound health_ keeps the handlers from being subscribed twice, which
// would run each of them twice per hit.
void ThirdPersonController::bindHealth() {
  if (health_) return;
  Health* h = getComponent<Health>();
  if (!h) return;
  health_ = h;
  subscribe(h->onReceiveDamage, &ThirdPersonController::onHealthDamaged);
  subscribe(h->onHitReaction, &ThirdPersonController::onHitReaction);
  subscribe(h->onDead, &ThirdPersonController::onHealthDead);
  // A controller enabled on a character that is already dead stays limp and silent.
  if (h->isDead()) dead_ = true;
}

void ThirdPersonController::setAiming(bool aiming) {
  // A dead character's request becomes false rather than being dropped, so the rig is still told
  // to leave the aiming view.
  if (dead_) aiming = false;
  aiming_ = aiming;
  if (ThirdPersonCamera* rig = cameraRig.get()) rig->setAiming(aiming);
}

Vector3 ThirdPersonController::viewForward() const {
  const Transform* view = cameraTransform.get();
  if (!view)
    if (const Camera* main = Camera::main(world())) view = &main->transform();
  if (!view) return Vector3::forward();
  Vector3 f = horizontalOf(view->forward());
  // A camera looking straight down has no horizontal forward; its up points ahead instead.
  if (f.sqrLength() < 1e-4f) f = horizontalOf(view->up());
  // The limit is on squared length: 1e-4 means a horizontal part shorter than 0.01, a view within
  // about 0.6 degrees of vertical. Normalizing something that short would give an unsteady
  // direction.
  return f.sqrLength() < 1e-4f ? Vector3::forward() : f.normalized();
}

void ThirdPersonController::update() {
  bindHealth();
  const float dt = world().time().deltaTime;
  // Counts down before the dead check and stops at 0, which attack() reads as ready.
  cooldown_ = std::max(0.0f, cooldown_ - dt);
  if (dead_) {
    velocity_ = {};
    return;
  }

  const Input& input = world().input();
  Vector3 stick{input.getAxis("Horizontal"), 0, input.getAxis("Vertical")};
  // Only shortens: a diagonal (1, 1) of length 1.41 becomes (0.71, 0.71), so diagonals are no
  // faster, while a half-tilted stick keeps its 0.5 and walks at 2.25 m/s with the default
  // walkSpeed.
  if (stick.sqrLength() > 1) stick = stick.normalized();
  const Vector3 forward = viewForward();
  // Up x forward, in this order, gives the right: forward (0, 0, 1) yields (1, 0, 0). Swapping the
  // operands would mirror sideways movement.
  const Vector3 right = Vector3::cross(Vector3::up(), forward);
  const Vector3 move = right * stick.x + forward * stick.z;
  const Vector3 horizontal = move * (aiming_ ? aimWalkSpeed : walkSpeed);

  Transform& t = transform();
  Vector3 facing;
  // Aiming faces the view even when standing still. Otherwise a stick at rest leaves facing at
  // zero, and the current rotation is kept.
  if (aiming_) facing = forward;
  else if (move.length() > kTurnThreshold) facing = move.normalized();
  // A capped step, not a snap: at 600 degrees/s and a 0.02 s frame it turns at most 12 degrees, so
  // a half turn takes 0.3 s.
  if (facing.sqrLength() > 0)
    t.setRotation(Quaternion::rotateTowards(t.rotation(), Quaternion::lookRotation(facing), turnSpeed * dt));

  CharacterController* cc = getComponent<CharacterController>();
  if (cc && cc->isActiveAndEnabled()) {
    // Gravity accumulates across frames, and the grounded clamp below stops it building up on the
    // floor. With the defaults and dt 0.02, -2 becomes -2.4, the capsule is pushed down 0.048 m,
    // and the speed returns to -2. Without the clamp, walking off a ledge would start at a great
    // falling speed.
    verticalSpeed_ -= gravity * dt;
    const int flags = cc->move((horizontal + Vector3::up() * verticalSpeed_) * dt);
    if (cc->isGrounded()) verticalSpeed_ = std::max(verticalSpeed_, -kGroundStick);
    if ((flags & CollisionFlags::Above) && verticalSpeed_ > 0) verticalSpeed_ = 0;
    velocity_ = cc->velocity();
  } else {
    // With no active CharacterController the object slides over the ground plane: its height
    // stays, and neither gravity nor collision applies.
    t.setPosition(t.position() + horizontal * dt);
    velocity_ = horizontal;
  }
  animation_.setFloat(gameObject(), CharacterAnimation::kSpeedId, horizontalOf(velocity_).length());

  // Comes last, so a strike uses the position and facing this frame has just set.
  if (!attackButton.empty() && input.getButtonDown(attackButton)) attack();
}

int ThirdPersonController::attack() {
  if (dead_ || cooldown_ > 0) return 0;
  // The cooldown and the animation start before any target is looked for, so a strike that hits
  // nothing still costs its full wait.
  cooldown_ = attackCooldown;
  animation_.setTrigger(gameObject(), CharacterAnimation::kAttackId);
  const PhysicsWorld* physics = world().findSystem<PhysicsWorld>();
  if (!physics) return 0;

  Transform& t = transform();
  // The forward axis is flattened first, so a tilted body does not raise or lower the strike. With
  // the defaults, a character at the origin facing +z strikes around (0, 1, 1), reaching from z
  // 0.2 to 1.8 at that height.
  const Vector3 centre = t.position() + horizontalOf(t.forward()).normalized() * attackReach + Vector3::up() * attackHeight;
  std::vector<AICharacter*> struck;
  for (Collider* c : physics->overlapSphere(centre, attackRadius, false)) {
    AICharacter* ai = c->gameObject().getComponentInParent<AICharacter>();
    // One character may own several overlapping colliders; struck lets each be damaged once per
    // strike. The object comparison keeps the player from hitting itself.
    if (!ai || &ai->gameObject() == &gameObject() || std::find(struck.begin(), struck.end(), ai) != struck.end())
      continue;
    Health* h = ai->gameObject().getComponent<Health>();
    if (!h || h->isDead()) continue;
    struck.push_back(ai);
    DamageData d;
    d.value = attackDamage;
    d.staminaBlockCost = 5;
    d.staminaRecoveryDelay = 1;
    d.sender = &t;
    d.receiver = &ai->transform();
    d.hitPosition = c->worldCenter();
    d.attackName = "Punch";
    h->takeDamage(d, true);
  }
  return static_cast<int>(struck.size());
}

void ThirdPersonController::onHealthDamaged(Health&, const DamageData& damage) {
  const Transform* sender = damage.sender.get();
  // Stored as a position, not a reference, so the fall direction is still known if the sender
  // moves or is gone by the time of death.
  hitFrom_ = sender ? sender->position() : damage.hitPosition;
  hasHitFrom_ = true;
  animation_.setTrigger(gameObject(), CharacterAnimation::kHitId);
}

void ThirdPersonController::onHitReaction(Health&, const HitReaction& reaction) {
  if (dead_) return;
  std::string side = hitSideName(reaction.side);
  // Raises the first letter to match the trigger names: "front" becomes "Front", giving
  // "HitFront". This needs a non-empty name starting with a lower-case letter.
  side[0] = static_cast<char>(side[0] - 'a' + 'A');
  animation_.setTrigger(gameObject(), Animator::stringToHash("Hit" + side));
}

void ThirdPersonController::onHealthDead(Health& health) {
  if (dead_) return;
  // Set before anything else here, so code reached from the steps below already sees a dead player
  // and a repeated signal returns above.
  dead_ = true;
  aiming_ = false;
  if (ThirdPersonCamera* rig = cameraRig.get()) rig->setAiming(false);
  Log::info("player dead");
  // A limp body neither blocks nor is blocked: its capsule would tip with it.
  if (CharacterController* cc = getComponent<CharacterController>()) cc->setEnabled(false);
  // Knocked over away from whoever struck last (backward when nothing did).
  const Vector3 away = hasHitFrom_ ? horizontalOf(health.transform().position() - hitFrom_) : Vector3{};
  // Points from the striker to the body and is not of unit length: hit from (0, 0, 3) while at the
  // origin gives (0, 0, -3). The fall starts before the death is announced, so listeners find it
  // already under way.
  animation_.fall(gameObject(), away);
  CharacterNotifications::onPlayerDeath.raise();
}

}  // namespace quench::character
