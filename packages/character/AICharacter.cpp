#include "packages/character/AICharacter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "packages/character/CharacterAnimation.h"
#include "packages/character/CharacterNotifications.h"

namespace quench::character {

QUENCH_COMPONENT(AICharacter) {
  type.field("role", &AICharacter::role).names({"Guard", "Fighter"});
  type.field("attackKind", &AICharacter::attackKind).names({"Melee", "Ranged"});
  type.field("sightRange", &AICharacter::sightRange).unit("m");
  type.field("attackRange", &AICharacter::attackRange).unit("m");
  type.field("attackDamage", &AICharacter::attackDamage).unit("points");
  type.field("attackInterval", &AICharacter::attackInterval).unit("s");
  type.field("eyeHeight", &AICharacter::eyeHeight).unit("m");
  type.field("hitStunTime", &AICharacter::hitStunTime).unit("s");
  type.field("removeDelay", &AICharacter::removeDelay).unit("s");
}

namespace {

// The agent stops this share of the attack range short of the player, so that small steps of
// the player do not take it out of range at once.
constexpr float kApproach = 0.75f;
// (m) how close to its post a Guard walks back.
constexpr float kPostTolerance = 0.3f;
// (m) a melee blow reaches only a player standing about level with the attacker.
constexpr float kMeleeHeight = 2.0f;
constexpr float kFaceSpeed = 360;  ///< (degrees/s) turning toward the player while attacking
// (s) a hit keeps a Guard after the player even out of sight, so it can find who hit it.
constexpr float kRousedTime = 6;

Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }
float flatDistance(Vector3 a, Vector3 b) { return flat(a - b).length(); }

bool belongsTo(const Collider& c, const GameObject& root) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (t == &root.transform()) return true;
  return false;
}

// Where shots aim: the middle of the player's first collider, else a metre above the feet.
Vector3 aimPoint(const GameObject& player) {
  if (const Collider* c = player.getComponentInChildren<Collider>(); c && c->isActiveAndEnabled()) return c->worldCenter();
  return player.transform().position() + Vector3::up();
}

}  // namespace

void AICharacter::onEnable() { bindHealth(); }

void AICharacter::onDisable() {
  // A switched-off AI stops where it is instead of walking on to its last destination.
  if (NavMeshAgent* agent = getComponent<NavMeshAgent>(); agent && agent->isActiveAndEnabled()) agent->resetPath();
}

void AICharacter::start() {
  bindHealth();
  post_ = transform().position();
}

void AICharacter::bindHealth() {
  if (health_) return;
  Health* h = getComponent<Health>();
  if (!h) return;
  health_ = h;
  subscribe(h->onHitReaction, &AICharacter::onHitReaction);
  subscribe(h->onReceiveDamage, &AICharacter::onHealthDamaged);
  subscribe(h->onDead, &AICharacter::onHealthDead);
  if (h->isDead()) dead_ = true;
}

void AICharacter::onHitReaction(Health&, const HitReaction&) {
  stun_ = hitStunTime;
  roused_ = kRousedTime;
  engaged_ = true;
  animation_.setTrigger(gameObject(), CharacterAnimation::kHitId);
}

void AICharacter::onHealthDamaged(Health&, const DamageData& damage) {
  const Transform* sender = damage.sender.get();
  hitFrom_ = sender ? sender->position() : damage.hitPosition;
  hasHitFrom_ = true;
}

void AICharacter::update() {
  bindHealth();
  if (dead_) return;
  const float dt = world().time().deltaTime;
  cooldown_ = std::max(0.0f, cooldown_ - dt);
  stun_ = std::max(0.0f, stun_ - dt);
  roused_ = std::max(0.0f, roused_ - dt);

  GameObject* player = world().findWithTag("Player");
  Health* playerHealth = player ? player->getComponent<Health>() : nullptr;
  const bool alive = player && (!playerHealth || !playerHealth->isDead());
  const Vector3 at = transform().position();
  const float d = alive ? flatDistance(at, player->transform().position()) : std::numeric_limits<float>::infinity();
  if (!alive) engaged_ = false;
  else if (d <= sightRange) engaged_ = true;
  else if (role == Role::Guard && roused_ <= 0) engaged_ = false;

  NavMeshAgent* agent = getComponent<NavMeshAgent>();
  const bool steer = agent && agent->isActiveAndEnabled() && agent->isOnNavMesh();
  if (steer) agent->isStopped = stun_ > 0;

  if (!engaged_) {
    if (steer) {
      if (role == Role::Guard && flatDistance(at, post_) > kPostTolerance) {
        agent->stoppingDistance = 0;
        agent->setDestination(post_);
      } else if (agent->hasPath()) {
        agent->resetPath();
      }
    }
    animation_.setFloat(gameObject(), CharacterAnimation::kSpeedId, steer ? flat(agent->velocity()).length() : 0.0f);
    return;
  }

  const Vector3 target = player->transform().position();
  Vector3 hitPoint = aimPoint(*player);
  bool inRange = d <= attackRange;
  bool clearShot = true;
  if (attackKind == AttackKind::Ranged) {
    clearShot = canShoot(*player, hitPoint);
    inRange = inRange && clearShot;
  } else {
    inRange = inRange && std::fabs(target.y - at.y) <= kMeleeHeight;
  }
  if (steer) {
    // A shooter without a clear line walks on until it has one.
    agent->stoppingDistance = clearShot ? attackRange * kApproach : 0.0f;
    agent->setDestination(target);
  }
  if (inRange) {
    face(target, dt);
    if (cooldown_ <= 0 && stun_ <= 0 && playerHealth) strike(*player, *playerHealth, hitPoint);
  }
  animation_.setFloat(gameObject(), CharacterAnimation::kSpeedId, steer ? flat(agent->velocity()).length() : 0.0f);
}

bool AICharacter::canShoot(const GameObject& player, Vector3& hitPoint) const {
  const PhysicsWorld* physics = world().findSystem<PhysicsWorld>();
  if (!physics) return false;
  const Vector3 eye = transform().position() + Vector3::up() * eyeHeight;
  const Vector3 aim = aimPoint(player);
  // The ray reaches as far as attacks do, measured on the ground plane, plus the climb.
  const float reach = attackRange + std::fabs(aim.y - eye.y) + 1.0f;
  for (const RaycastHit& hit : physics->raycastAll(eye, aim - eye, reach)) {
    if (!hit.collider || belongsTo(*hit.collider, gameObject())) continue;
    if (!belongsTo(*hit.collider, player)) return false;
    hitPoint = hit.point;
    return true;
  }
  return false;
}

void AICharacter::strike(GameObject& player, Health& playerHealth, Vector3 hitPoint) {
  cooldown_ = attackInterval;
  ++attacks_;
  animation_.setTrigger(gameObject(), CharacterAnimation::kAttackId);
  DamageData d;
  d.value = attackDamage;
  d.staminaBlockCost = 5;
  d.staminaRecoveryDelay = 1;
  d.sender = &transform();
  d.receiver = &player.transform();
  d.hitPosition = hitPoint;
  d.attackName = attackKind == AttackKind::Ranged ? "Shot" : "Punch";
  playerHealth.takeDamage(d, true);
}

void AICharacter::face(Vector3 point, float dt) {
  const Vector3 to = flat(point - transform().position());
  if (to.sqrLength() < 1e-4f) return;
  transform().setRotation(Quaternion::rotateTowards(transform().rotation(), Quaternion::lookRotation(to), kFaceSpeed * dt));
}

void AICharacter::onHealthDead(Health&) {
  if (dead_) return;
  dead_ = true;
  engaged_ = false;
  Log::info("dead");
  if (NavMeshAgent* agent = getComponent<NavMeshAgent>()) agent->setEnabled(false);
  // The body lies where it fell: it no longer blocks the way or catches strikes and shots.
  for (Collider* c : gameObject().getComponentsInChildren<Collider>()) c->setEnabled(false);
  animation_.fall(gameObject(), hasHitFrom_ ? flat(transform().position() - hitFrom_) : Vector3{});
  world().destroy(gameObject(), removeDelay);
  CharacterNotifications::onAIDeath.raise();
}

}  // namespace quench::character
