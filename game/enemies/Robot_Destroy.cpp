/*
 * Keeps a robot's health label current, takes health off on trigger contact, and swaps the robot
 * for a ragdoll when health runs out. The trigger callbacks only subtract from Robot_health;
 * update() alone acts on the result, so several hits between two updates still lead to one death
 * sequence.
 */
#include "game/enemies/Robot_Destroy.h"

#include <bit>
#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneBuilder.h"

namespace quench::game {

QUENCH_COMPONENT(Robot_Destroy) {
  type.field("gun_damage", &Robot_Destroy::gun_damage);
  type.field("machine_damage", &Robot_Destroy::machine_damage);
  type.field("submachinegun_damage", &Robot_Destroy::submachinegun_damage);
  type.field("sniperrifle_damage", &Robot_Destroy::sniperrifle_damage);
  type.field("explosion_damage", &Robot_Destroy::explosion_damage);
  type.field("firedamage", &Robot_Destroy::firedamage);
  type.field("knifedamage", &Robot_Destroy::knifedamage);
  type.field("Robot_health", &Robot_Destroy::Robot_health);
  type.field("ragdoll", &Robot_Destroy::ragdoll);
  type.field("robot_health", &Robot_Destroy::robot_health);
  type.field("audioSource", &Robot_Destroy::audioSource);
  type.field("deathSound", &Robot_Destroy::deathSound);
}

// to_chars gives the shortest text that reads back as the same float, so 100.0f becomes "100" and
// 62.5f "62.5".
std::string Robot_Destroy::formatHealth(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, end) : std::string("?");
}

void Robot_Destroy::update() {
  if (TextMesh* label = robot_health.get()) {
    // Comparing bits instead of floats lets a NaN match itself, so it is not formatted again each
    // frame. The flag forces the first formatting, whatever healthTextOf_ starts as.
    const auto bits = std::bit_cast<uint32_t>(Robot_health);
    if (!healthTextKept_ || bits != healthTextOf_) {
      healthText_ = formatHealth(Robot_health);
      healthTextOf_ = bits;
      healthTextKept_ = true;
    }
    if (label->text != healthText_) label->text = healthText_;
  }
  if (Robot_health > 0) return;

  // The object goes at the end of this frame; the rest of the sequence still runs now.
  world().destroy(gameObject());
  if (ragdoll) {
    GameObject& body = instantiateTemplate(world(), *ragdoll, transform().position(), transform().rotation());
    CopyTransformsRecurse(transform(), body.transform());
  }
  Log::info("Dead enemy robot ");
  if (onSHootingRobotDeath.handlerCount() > 0) onSHootingRobotDeath.raise();
  if (AudioSource* source = audioSource.get()) source->playOneShot(deathSound);
}

// Subtracts on each call while contact lasts, so the total loss grows with time in the fire;
// onTriggerEnter charges once per entry.
void Robot_Destroy::onTriggerStay(Collider& other) {
  if (other.gameObject().compareTag("Fire")) Robot_health -= static_cast<float>(firedamage);
}

void Robot_Destroy::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag("Ignore Ragdoll")) Robot_health -= static_cast<float>(knifedamage);
}

// Walks the ragdoll's hierarchy and pairs children by name under matched parents. A ragdoll child
// with no namesake keeps its template pose, along with its whole subtree.
void Robot_Destroy::CopyTransformsRecurse(const Transform& src, Transform& dst) {
  dst.setPosition(src.position());
  dst.setRotation(src.rotation());
  for (Transform* child : dst.children()) {
    for (Transform* candidate : src.children()) {
      if (candidate->gameObject().name() == child->gameObject().name()) {
        CopyTransformsRecurse(*candidate, *child);
        // The first namesake wins, so siblings sharing a name all copy the same source.
        break;
      }
    }
  }
}

}  // namespace quench::game
