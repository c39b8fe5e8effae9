#pragma once
// Enemy waves: the first wave stands in the level from the start, and each later one walks in
// the moment the one before it has fallen, counted by the enemy deaths the game reports (robots
// and the kit's AI characters alike). The next wave is switched on in the frame of the last
// death, so an objective that scans for living enemies never sees the gap between two waves.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace quench::game {

class EnemyWaves : public Behaviour {
 public:
  // The waves in order; each holds its enemies as children. Later waves start inactive.
  std::vector<Ref<GameObject>> waves;

  void awake() override;
  void start() override;

  // The wave being fought now (0-based); waves.size() once the last has fallen.
  int currentWave() const { return current_; }

 private:
  void enemyDied();
  static int enemiesIn(const GameObject& wave);

  int current_ = 0;
  int deathsInWave_ = 0;
  int waveSize_ = 0;
};

}  // namespace quench::game
