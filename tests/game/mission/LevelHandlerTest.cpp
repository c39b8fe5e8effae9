#include "game/mission/LevelHandler.h"

#include <gtest/gtest.h>

#include "packages/character/AICharacter.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(LevelHandlerTest, TheFlagsPickOneSetAndEverythingElseEndsInactive) {
  struct Case {
    const char* name;
    bool shooting, fighting;
    bool gunActive, fistsActive, sharedActive;
  };
  // "Shared" stands in both sets: it ends as the chosen set has it.
  const Case cases[] = {
      {"shooting", true, false, true, false, true},
      {"fighting", false, true, false, true, true},
      {"both flags: shooting wins", true, true, true, false, true},
      {"neither", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Harness h;
    GameObject& gun = h.object("GunControls");
    GameObject& fists = h.object("FightControls");
    GameObject& shared = h.object("Shared");
    fists.setActive(c.shooting);  // start from the opposite of what is wanted
    gun.setActive(!c.shooting);
    auto& handler = h.object("LevelHandler").addComponent<LevelHandler>();
    handler.shootingData = {&gun, &shared};
    handler.fightingData = {&shared, &fists};
    handler.isShootingLevel = c.shooting;
    handler.isFightingLevel = c.fighting;
    h.frames(1);
    EXPECT_EQ(gun.activeSelf(), c.gunActive);
    EXPECT_EQ(fists.activeSelf(), c.fistsActive);
    EXPECT_EQ(shared.activeSelf(), c.sharedActive);
  }
}

TEST(LevelHandlerTest, EmptySetsAndEmptyEntriesChangeNothing) {
  testing::Harness h;
  GameObject& other = h.object("Other");
  auto& handler = h.object("LevelHandler").addComponent<LevelHandler>();
  handler.isShootingLevel = true;
  handler.fightingData = {nullptr};
  h.frames(2);
  EXPECT_TRUE(other.activeSelf());
  EXPECT_FALSE(h.log().hasErrors());
}

TEST(LevelHandlerTest, DisableAIByNameStopsTheActiveAIBelowItAfterTwoRealSeconds) {
  testing::Harness h;
  GameObject& handlerObject = h.object("LevelHandler");
  auto& handler = handlerObject.addComponent<LevelHandler>();
  auto& near = h.object("Guard", &handlerObject).addComponent<character::AICharacter>();
  GameObject& benched = h.object("Benched", &handlerObject);
  auto& resting = benched.addComponent<character::AICharacter>();
  benched.setActive(false);
  auto& elsewhere = h.object("Elsewhere").addComponent<character::AICharacter>();
  h.frames(1);
  handler.invoke("disableAI", 0);
  h.frames(1);
  h.time().timeScale = 0;  // real time: a paused game still counts it
  h.seconds(1.8);
  EXPECT_TRUE(near.enabled());
  h.seconds(0.4);
  EXPECT_FALSE(near.enabled());
  EXPECT_TRUE(resting.enabled()) << "inactive descendants are left alone";
  EXPECT_TRUE(elsewhere.enabled()) << "only the handler's own tree";
}

}  // namespace
}  // namespace quench::game
