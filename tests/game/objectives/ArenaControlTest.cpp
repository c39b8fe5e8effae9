/*
 * Checks that the saved score chooses the arena's robot at start and that Q loads the scene at
 * index 0. A score of 0 activates the first robot, 1 the second, and 2 or 7 neither.
 */
#include "game/objectives/ArenaControl.h"

#include "game/state/SavedProgress.h"
#include "tests/game/objectives/ObjectiveFixture.h"

namespace quench::game {
namespace {

class ArenaControlTest : public ObjectiveFixture {
 protected:
  ArenaControl& arena() {
    GameObject& r1 = h.object("Robot1");
    GameObject& r2 = h.object("Robot2");
    // Both robots start inactive, so one found active later was switched on by the arena.
    r1.setActive(false);
    r2.setActive(false);
    auto& a = h.object("Arena").addComponent<ArenaControl>();
    a.robot1 = &r1;
    a.robot2 = &r2;
    return a;
  }
};

TEST_F(ArenaControlTest, TheSavedStagePicksTheRobot) {
  struct Case {
    int score;
    bool robot1, robot2;
  };
  for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}, Case{7, false, false}}) {
    SCOPED_TRACE("Score " + std::to_string(c.score));
    // Each case gets its own harness, so neither the saved score nor an activated robot carries
    // over. The arena() helper builds in the fixture's world and cannot be used here.
    testing::Harness fresh;
    fresh.settings().setInt(keys::Score, c.score);
    GameObject& r1 = fresh.object("Robot1");
    GameObject& r2 = fresh.object("Robot2");
    r1.setActive(false);
    r2.setActive(false);
    auto& a = fresh.object("Arena").addComponent<ArenaControl>();
    a.robot1 = &r1;
    a.robot2 = &r2;
    fresh.frames(3);
    EXPECT_EQ(r1.activeSelf(), c.robot1);
    EXPECT_EQ(r2.activeSelf(), c.robot2);
  }
}

TEST_F(ArenaControlTest, StageOneLeavesTheFirstRobotAsItIsAfterStart) {
  // The score has to be saved before the first frame, when the component starts and reads it.
  h.settings().setInt(keys::Score, 1);
  ArenaControl& a = arena();
  h.frames(1);
  a.robot1->setActive(true);  // scene content may bring it back; the stage does not undo that
  h.frames(2);
  EXPECT_TRUE(a.robot1->activeSelf());
  EXPECT_TRUE(a.robot2->activeSelf());
}

TEST_F(ArenaControlTest, QLoadsTheFirstScene) {
  int loaded = 0;
  // The first entry counts its own loads, so the test can tell that nothing loads until a frame
  // runs with Q down.
  h.world().scenes().setBuildList({{"Splash", [&](World&) { ++loaded; }}, {"Arena", [](World&) {}}});
  arena();
  h.frames(1);
  EXPECT_EQ(loaded, 0);
  h.input().setKey(Key::Q, true);
  h.frames(1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(h.world().scenes().activeIndex(), 0);
}

}  // namespace
}  // namespace quench::game
