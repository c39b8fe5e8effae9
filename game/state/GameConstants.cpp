/*
 * Holds the per-level tables and the game's shared static values. levelRow() joins the tables into
 * one row for a 1-based level number, and the registered statics are reset by name through the
 * registry.
 */
#include "game/state/GameConstants.h"

#include "engine/core/Log.h"
#include "engine/core/StaticsBuilder.h"

namespace quench::game {

// Entry 0 belongs to level 1, here and in the other tables. A list that is too short still
// compiles and fills up with zeros or empty texts, so raising kLevelCount means extending all
// four.
const std::array<int, GameConstants::kLevelCount> GameConstants::enemyCount = {1, 2, 2, 6, 8, 10, 12, 12, 14, 16};

const std::array<float, GameConstants::kLevelCount> GameConstants::TimeForLevels = {130, 270, 360, 340, 380,
                                                                                     360, 370, 390, 400, 450};

const std::array<int, GameConstants::kLevelCount> GameConstants::reward = {400,  600,  1000, 1200, 1400,
                                                                           1600, 1800, 2000, 2200, 2400};

// The trailing blanks are part of the texts.
const std::array<std::string, GameConstants::kLevelCount> GameConstants::objectiveStrings = {
    "Helicopter just caught fire! It must be dealt with, Follow the map red and green points ",
    "City is turning into destructive place, save the citizens",
    "Grand city is under attack of robots! Smash the enemy waves with gunner machine! ",
    "City shows the picture of battlefield! Rescue the fire buildings!",
    "Transform into truck to show your fire extinguishing skills in town! Give a race and accomplish in minimum "
    "time!",
    "Hey! Game is not over yet, go in town and save the houses from fire! ",
    "Houses are rescued, explore defected places in city! ",
    "Evil robots are creating chaos in city! Deal with them ",
    "Rivals are burning lot of buildings, Put a stop to them!  ",
    "Prove yourself as a fireman and a firefighter!",
};

QUENCH_STATICS(GameConstants) {
  statics.field("enemyKillCount", &GameConstants::enemyKillCount);
  statics.field("currentLevel", &GameConstants::currentLevel).range(1, GameConstants::kLevelCount);
  statics.field("isGameOver", &GameConstants::isGameOver);
  statics.field("currentRobot", &GameConstants::currentRobot);
  statics.field("isGameStarted", &GameConstants::isGameStarted);
  statics.field("isfire", &GameConstants::isfire);
}

// Level 4 reads index 3: 6 enemies, a time of 340 and a reward of 1200. For a level out of range
// the returned row carries level 1, not the number asked for.
LevelRow GameConstants::levelRow(int level) {
  if (level < 1 || level > kLevelCount) {
    // Starts at 1 because that is a valid level and can never equal a bad one. The calls 0, 0, 11,
    // 11, 0 log three lines, as only the latest bad value is remembered.
    static int reported = 1;  // the last bad value told; one line per bad value, not one per frame
    if (level != reported) {
      reported = level;
      Log::error("GameConstants: level " + std::to_string(level) + " is not a mission (1 to " +
                 std::to_string(kLevelCount) + "); level 1's targets, time and reward are used instead.");
    }
    level = 1;
  }
  const auto i = static_cast<size_t>(level - 1);
  // The text is handed out as a pointer into the static table, so it stays valid while the program
  // runs and the caller must not free it.
  return LevelRow{level, enemyCount[i], TimeForLevels[i], reward[i], &objectiveStrings[i]};
}

// The result of find() is used at once, so the statics must already be registered under exactly
// this name.
void GameConstants::resetForNewRun() { StaticsRegistry::find("GameConstants")->resetForNewRun(); }

}  // namespace quench::game
