/*
 * Runs a mission with two independent parts: update() scans until the enemies are gone and shows
 * the guidance once, while onTriggerEnter() judges the player's arrival by a count of its own. The
 * two share no state, so the point can succeed even if the guidance has not been shown yet.
 */
#include "game/objectives/EnemyManagerWithPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/mission/UIScript.h"
#include "game/objectives/CalledByName.h"
#include "game/objectives/ObjectiveScan.h"

namespace quench::game {

QUENCH_COMPONENT(EnemyManagerWithPoint) { type.method("Method", CalledByName::method<EnemyManagerWithPoint>()); }

namespace {
void showInfo(const char* text) {
  if (UIScript* hud = UIScript::instanse.get()) hud->ShowInfo(text, 2);
}
}  // namespace

void EnemyManagerWithPoint::start() {
  time = 2.0f;
  check = false;
}

void EnemyManagerWithPoint::update() {
  // After the first 2 s the scan repeats every 2 s, so the guidance can trail the last enemy's
  // fall by about that long.
  if (!scanDue(time, world().time().deltaTime, 2.0f)) return;
  if (check || countActive(world(), "Enemy") != 0) return;
  check = true;
  showInfo("Go to Yellow mark, highlighted in map.");
}

void EnemyManagerWithPoint::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  // The point asks the scene itself, so it works before the periodic scan has caught up.
  if (countActive(world(), "Enemy") > 0) {
    showInfo("Beat all Police Guards then you are able to Release your Friend.");
    return;
  }
  showInfo("You have successfully released your Friend.");
  // Gives the release text 2 s before the success dialog is asked for.
  invoke("Method", 2);
}

void EnemyManagerWithPoint::Method() {
  if (UIScript* hud = UIScript::instanse.get()) hud->Dia_Success();
}

}  // namespace quench::game
