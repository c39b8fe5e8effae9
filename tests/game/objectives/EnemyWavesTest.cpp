#include "game/objectives/EnemyWaves.h"

#include "game/enemies/Robot_Destroy.h"
#include "game/objectives/EnemyManager.h"
#include "packages/character/CharacterNotifications.h"
#include "tests/game/objectives/ObjectiveFixture.h"

namespace quench::game {
namespace {

class EnemyWavesTest : public ObjectiveFixture {
 protected:
  // A wave object holding `n` enemies.
  GameObject& wave(const std::string& name, int n, bool active) {
    GameObject& w = h.object(name);
    for (int i = 0; i < n; ++i) h.object(name + "Enemy" + std::to_string(i), &w).setTag("Enemy");
    w.setActive(active);
    return w;
  }
};

TEST_F(EnemyWavesTest, EachWaveWalksInInTheFrameTheOneBeforeFalls) {
  GameObject& w1 = wave("Wave1", 2, true);
  GameObject& w2 = wave("Wave2", 1, false);
  GameObject& w3 = wave("Wave3", 2, false);
  auto& waves = h.object("Objective").addComponent<EnemyWaves>();
  waves.waves = {&w1, &w2, &w3};
  auto& manager = waves.gameObject().addComponent<EnemyManager>();
  h.frames(1, kDelta);

  Robot_Destroy::onSHootingRobotDeath.raise();
  EXPECT_FALSE(w2.activeSelf()) << "one of two down";
  character::CharacterNotifications::onAIDeath.raise();  // the kit's characters count alike
  EXPECT_TRUE(w2.activeSelf()) << "in the same frame as the last death";
  EXPECT_EQ(waves.currentWave(), 1);
  h.world().destroy(w1);  // the fallen go at the end of the frame
  // Every scan of the next few seconds still finds the new wave standing.
  h.seconds(4, kDelta);
  EXPECT_FALSE(manager.hasFired());

  Robot_Destroy::onSHootingRobotDeath.raise();
  EXPECT_TRUE(w3.activeSelf());
  h.world().destroy(w2);
  Robot_Destroy::onSHootingRobotDeath.raise();
  Robot_Destroy::onSHootingRobotDeath.raise();
  EXPECT_EQ(waves.currentWave(), 3) << "the last wave has fallen";
  h.world().destroy(w3);
  h.seconds(2.5, kDelta);
  EXPECT_TRUE(manager.hasFired()) << "nothing is left to fight";
  Robot_Destroy::onSHootingRobotDeath.raise();  // a late report past the last wave changes nothing
  EXPECT_EQ(waves.currentWave(), 3);
}

}  // namespace
}  // namespace quench::game
