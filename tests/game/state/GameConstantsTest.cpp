/*
 * Checks the mission tables, the lookup that joins them into one row per level, and the reset of
 * the mission state. The state is static and outlives a test, so tests that change it call
 * resetForNewRun at the end, and the test of initial values calls it first. Levels count from 1
 * and the tables from 0.
 */
#include "game/state/GameConstants.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/inspect/StateDump.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(GameConstantsTest, TablesAndInitialState) {
  GameConstants::resetForNewRun();
  EXPECT_EQ(GameConstants::currentLevel, 1);
  EXPECT_EQ(GameConstants::currentRobot, 3);
  EXPECT_FALSE(GameConstants::isGameOver || GameConstants::isGameStarted || GameConstants::isfire);
  // Index 9 holds level 10; likewise index 0 below is level 1 and index 3 is level 4.
  EXPECT_EQ(GameConstants::reward[9], 2400);
  EXPECT_FLOAT_EQ(GameConstants::TimeForLevels[0], 130.0f);
  EXPECT_EQ(GameConstants::enemyCount[3], 6);
  const std::string& nine = GameConstants::objectiveStrings[8];
  // Comparing three characters pins exactly two blanks: a third one would push the exclamation
  // mark out of the compared part.
  EXPECT_EQ(nine.substr(nine.size() - 3), "!  ") << "level 9's text ends with two blanks";
  EXPECT_EQ(GameConstants::objectiveStrings[0].back(), ' ');
  EXPECT_NE(GameConstants::objectiveStrings[1].back(), ' ');
}

TEST(GameConstantsTest, TheLevelRowIsTheTablesAtLevelMinusOne) {
  struct Case {
    int level;
    int enemyCount;
    float time;
    int reward;
  } cases[] = {{1, 1, 130, 400}, {4, 6, 340, 1200}, {10, 16, 450, 2400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const LevelRow row = GameConstants::levelRow(c.level);
    EXPECT_EQ(row.level, c.level);
    EXPECT_EQ(row.enemyCount, c.enemyCount);
    EXPECT_FLOAT_EQ(row.TimeForLevels, c.time);
    EXPECT_EQ(row.reward, c.reward);
    // Addresses are compared, not texts: the row has to point at the table's own string.
    EXPECT_EQ(row.objectiveString, &GameConstants::objectiveStrings[static_cast<size_t>(c.level - 1)]);
  }
  GameConstants::resetForNewRun();
  GameConstants::currentLevel = 9;
  // Follows currentLevel, so level 9 reads index 8 of the tables.
  EXPECT_EQ(GameConstants::currentLevelRow().enemyCount, 14);
  GameConstants::resetForNewRun();
}

TEST(GameConstantsTest, ALevelOutsideTheTablesReadsAsLevelOneAndSaysSoOnce) {
  // 0 and 11 lie just outside the range 1 to 10, and -3 would give the index -4 if it were used as
  // it is.
  for (int bad : {0, 11, -3}) {
    SCOPED_TRACE(bad);
    // Has to be in place before the first read of a bad value, since later reads of the same value
    // stay silent.
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
      const LevelRow row = GameConstants::levelRow(bad);
      EXPECT_EQ(row.level, 1);
      EXPECT_EQ(row.reward, 400);
    }
    EXPECT_EQ(log.count("GameConstants: level " + std::to_string(bad) +
                        " is not a mission (1 to 10); level 1's targets, time and reward are used instead."),
              1)
        << "one line per bad value, however often it is read";
  }
}

TEST(GameConstantsTest, TheDumpShowsTheSixMissionFieldsAndANewRunResetsThem) {
  testing::Harness h;
  // Each field gets a value other than its reset value, so one that resetForNewRun left alone
  // would show in the second dump.
  GameConstants::enemyKillCount = 4;
  GameConstants::currentLevel = 7;
  GameConstants::isGameOver = true;
  GameConstants::currentRobot = 2;
  GameConstants::isGameStarted = true;
  GameConstants::isfire = true;
  // The whole object is compared, so a field added to the dump or dropped from it fails here too.
  EXPECT_EQ(StateDump::capture(h.world())["statics"]["GameConstants"],
            (nlohmann::json{{"enemyKillCount", 4},
                            {"currentLevel", 7},
                            {"isGameOver", true},
                            {"currentRobot", 2},
                            {"isGameStarted", true},
                            {"isfire", true}}));
  GameConstants::resetForNewRun();
  EXPECT_EQ(StateDump::capture(h.world())["statics"]["GameConstants"],
            (nlohmann::json{{"enemyKillCount", 0},
                            {"currentLevel", 1},
                            {"isGameOver", false},
                            {"currentRobot", 3},
                            {"isGameStarted", false},
                            {"isfire", false}}));
}

}  // namespace
}  // namespace quench::game
