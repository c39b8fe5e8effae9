/*
 * Steps through the waves by counting reported deaths. awake() subscribes one handler to both
 * death notifications, start() measures the first wave, and enemyDied() counts, then switches on
 * and measures the next.
 */
#include "game/objectives/EnemyWaves.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "game/enemies/Robot_Destroy.h"
#include "packages/character/CharacterNotifications.h"

namespace quench::game {

QUENCH_COMPONENT(EnemyWaves) { type.field("waves", &EnemyWaves::waves); }

void EnemyWaves::awake() {
  subscribe(Robot_Destroy::onSHootingRobotDeath, &EnemyWaves::enemyDied);
  subscribe(character::CharacterNotifications::onAIDeath, &EnemyWaves::enemyDied);
}

// Counts direct children only; an enemy nested deeper is not part of the wave's size.
int EnemyWaves::enemiesIn(const GameObject& wave) {
  int n = 0;
  for (Transform* child : wave.transform().children())
    if (child->gameObject().tag() == "Enemy") ++n;
  return n;
}

void EnemyWaves::start() {
  current_ = 0;
  deathsInWave_ = 0;
  waveSize_ = !waves.empty() && waves[0] ? enemiesIn(*waves[0]) : 0;
}

void EnemyWaves::enemyDied() {
  if (current_ >= static_cast<int>(waves.size())) return;
  // With a size of 3, deaths 1 and 2 return here and the third moves on to the next wave.
  if (++deathsInWave_ < waveSize_) return;
  ++current_;
  deathsInWave_ = 0;
  waveSize_ = 0;
  if (current_ < static_cast<int>(waves.size()))
    if (GameObject* next = waves[static_cast<size_t>(current_)].get()) {
      next->setActive(true);
      waveSize_ = enemiesIn(*next);
    }
}

}  // namespace quench::game
