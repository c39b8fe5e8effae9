/*
 * Lets the objective scan for active objects tagged Enemy, first about 2 seconds after start and
 * then about once a second. An empty scan fires it once: the player's canvas is hidden, and
 * success with its reward follows 3 seconds later.
 */
#include "game/objectives/EnemyManager.h"

#include "game/state/SavedProgress.h"
#include "tests/game/objectives/ObjectiveFixture.h"

namespace quench::game {
namespace {

class EnemyManagerTest : public ObjectiveFixture {
 protected:
  EnemyManager& manager() { return h.object("Objective").addComponent<EnemyManager>(); }
  int score() { return h.settings().getInt(keys::Score); }
};

TEST_F(EnemyManagerTest, NoEnemyHidesTheInterfaceAtTheFirstScanAndSucceedsThreeSecondsLater) {
  EnemyManager& m = manager();
  h.seconds(1.9, kDelta);
  EXPECT_TRUE(playerCanvas->enabled()) << "the first scan comes about 2 s after start";
  h.seconds(0.2, kDelta);
  EXPECT_TRUE(m.hasFired());
  EXPECT_FALSE(playerCanvas->enabled());
  EXPECT_TRUE(playerUI->activeSelf()) << "only the canvas stops drawing";
  // The scan fired at about 2 seconds, so success is due at about 5. The clock stands at 4.9 here
  // and at 5.2 after the next step.
  h.seconds(2.8, kDelta);
  EXPECT_FALSE(succeeded());
  h.seconds(0.3, kDelta);
  EXPECT_TRUE(succeeded());
  EXPECT_EQ(score(), GameConstants::reward[0]);
  h.seconds(10, kDelta);
  EXPECT_EQ(score(), GameConstants::reward[0]) << "it fires once";
}

TEST_F(EnemyManagerTest, ActiveEnemiesHoldItAndAnInactiveLaterWaveDoesNotCount) {
  GameObject& first = enemy("Wave1Robot");
  // The next wave waits switched off as a group: its robots are active themselves.
  GameObject& later = h.object("Wave2");
  // The robots keep their own active flag and only the parent is off, so the scan must respect the
  // whole parent chain to leave them out.
  later.setActive(false);
  for (const char* name : {"Wave2RobotA", "Wave2RobotB"}) {
    GameObject& r = h.object(name, &later);
    r.setTag("Enemy");
  }
  EnemyManager& m = manager();
  h.seconds(5, kDelta);
  EXPECT_FALSE(m.hasFired());
  first.setActive(false);  // the first wave is cleared before the next is switched on
  h.seconds(1.1, kDelta);
  EXPECT_TRUE(m.hasFired());
  EXPECT_FALSE(later.activeSelf());
}

TEST_F(EnemyManagerTest, DestroyedEnemiesStopCounting) {
  GameObject& robot = enemy("Robot");
  EnemyManager& m = manager();
  h.seconds(3, kDelta);
  h.world().destroy(robot);
  // A little over one second is enough to include the next scan.
  h.seconds(1.1, kDelta);
  EXPECT_TRUE(m.hasFired());
}

TEST_F(EnemyManagerTest, NoScanRunsWhilePaused) {
  EnemyManager& m = manager();
  h.frames(1, kDelta);
  h.time().timeScale = 0;
  h.seconds(10, kDelta);
  EXPECT_FALSE(m.hasFired());
  h.time().timeScale = 1;
  // The pause used up none of the initial delay, so about 2 seconds of running time are still
  // needed.
  h.seconds(2.1, kDelta);
  EXPECT_TRUE(m.hasFired());
}

}  // namespace
}  // namespace quench::game
