/*
 * Covers two separate paths of one objective. A timed scan that finds no enemy shows the way to
 * the mark once, while entering the mark checks for enemies at that moment and either sends the
 * player back or schedules success 2 seconds later. Neither the scan nor its message is needed
 * before the mark works.
 */
#include "game/objectives/EnemyManagerWithPoint.h"

#include "game/state/SavedProgress.h"
#include "tests/game/objectives/ObjectiveFixture.h"

namespace quench::game {
namespace {

constexpr const char* kGoToMark = "Go to Yellow mark, highlighted in map.";
constexpr const char* kBeatGuards = "Beat all Police Guards then you are able to Release your Friend.";
constexpr const char* kReleased = "You have successfully released your Friend.";

class EnemyManagerWithPointTest : public ObjectiveFixture {
 protected:
  void SetUp() override {
    ObjectiveFixture::SetUp();
    point = &zone("YellowMark", {0, 0, 0});
    manager = &point->addComponent<EnemyManagerWithPoint>();
    h.frames(1, kDelta);
    hideInfo();  // the briefing
  }
  GameObject* point = nullptr;
  EnemyManagerWithPoint* manager = nullptr;
};

TEST_F(EnemyManagerWithPointTest, TheScanSendsThePlayerToTheMarkOnce) {
  // Together with the next step this encloses the first scan at about 2 seconds.
  h.seconds(1.8, kDelta);
  EXPECT_FALSE(infoShown());
  h.seconds(0.3, kDelta);
  EXPECT_TRUE(infoShown());
  EXPECT_EQ(info(), kGoToMark);
  hideInfo();
  h.seconds(6, kDelta);
  EXPECT_FALSE(infoShown()) << "the guidance text fires once";
  EXPECT_FALSE(succeeded()) << "the scan alone never succeeds";
}

TEST_F(EnemyManagerWithPointTest, AGuardStillStandingSendsThePlayerBackEveryTime) {
  enemy("PoliceGuard");
  for (int visit = 0; visit < 2; ++visit) {
    walkInto(*point);
    EXPECT_EQ(info(), kBeatGuards) << "visit " << visit;
    hideInfo();
    walkOut();
  }
  // Several scans pass in this time, and the standing guard keeps them from showing their message.
  h.seconds(5, kDelta);
  EXPECT_FALSE(succeeded());
  EXPECT_FALSE(infoShown()) << "no yellow-mark text while a guard stands";
}

TEST_F(EnemyManagerWithPointTest, ReachingTheMarkWithNoEnemySucceedsBeforeTheScanAndOnEveryVisit) {
  walkInto(*point);  // well before the first scan
  EXPECT_EQ(info(), kReleased);
  h.seconds(1.9, kDelta);
  EXPECT_FALSE(succeeded());
  h.seconds(0.2, kDelta);
  EXPECT_TRUE(succeeded());
  EXPECT_EQ(h.settings().getInt(keys::Score), GameConstants::reward[0]);
  walkOut();
  // Leaving and entering again makes a new visit. Its success adds the reward a second time,
  // because the first one does not close the mark.
  walkInto(*point);
  h.seconds(2.1, kDelta);
  EXPECT_EQ(h.settings().getInt(keys::Score), 2 * GameConstants::reward[0]) << "each visit schedules a success";
}

TEST_F(EnemyManagerWithPointTest, OnlyThePlayerReachesTheMark) {
  GameObject& companion = tagged("Friend", "CompanionAI");
  companion.addComponent<BoxCollider>();
  // The companion has a collider and a body like a real visitor, so its tag is what should keep
  // the mark from reacting.
  companion.addComponent<Rigidbody>().isKinematic = true;
  h.frames(3, kDelta);
  EXPECT_FALSE(infoShown());
  // The total stays under 2 seconds, before the first scan.
  h.seconds(1.5, kDelta);
  EXPECT_FALSE(succeeded());
}

}  // namespace
}  // namespace quench::game
