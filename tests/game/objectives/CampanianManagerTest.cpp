/*
 * Steps a watcher that looks for an active object tagged CompanionAI, first about 2 seconds after
 * start and then about once a second. When none is found it shows a message and hides the player's
 * canvas, and the mission fails 2 seconds later.
 */
#include "game/objectives/CampanianManager.h"

#include "tests/game/objectives/ObjectiveFixture.h"

namespace quench::game {
namespace {

class CampanianManagerTest : public ObjectiveFixture {
 protected:
  CampanianManager& watcher() { return h.object("Watcher").addComponent<CampanianManager>(); }
};

TEST_F(CampanianManagerTest, NoCompanionFailsAboutTwoSecondsAfterStartThenTwoMore) {
  CampanianManager& w = watcher();
  h.frames(1, kDelta);
  hideInfo();
  h.seconds(1.9, kDelta);
  EXPECT_FALSE(w.hasFired());
  h.seconds(0.2, kDelta);
  EXPECT_TRUE(w.hasFired());
  EXPECT_EQ(info(), "Your Friend Died.");
  EXPECT_FALSE(playerCanvas->enabled());
  EXPECT_FALSE(failed());
  h.seconds(2.0, kDelta);
  EXPECT_TRUE(failed());
  EXPECT_EQ(h.time().timeScale, 0) << "the failure dialog stops play";
}

TEST_F(CampanianManagerTest, ALivingCompanionKeepsTheMissionGoingUntilItIsGone) {
  GameObject& companion = tagged("Friend", "CompanionAI");
  CampanianManager& w = watcher();
  // Six seconds cover several scans, and one companion satisfies them all.
  h.seconds(6, kDelta);
  EXPECT_FALSE(w.hasFired());
  companion.setActive(false);
  h.seconds(1.1, kDelta);
  EXPECT_TRUE(w.hasFired());
}

TEST_F(CampanianManagerTest, NoScanRunsWhilePaused) {
  CampanianManager& w = watcher();
  h.frames(1, kDelta);
  // Frames still run, but scaled time stands still and the scan delay never elapses.
  h.time().timeScale = 0;
  h.seconds(10, kDelta);
  EXPECT_FALSE(w.hasFired());
}

}  // namespace
}  // namespace quench::game
