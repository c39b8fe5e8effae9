#include "game/state/GameConstants.h"

namespace quench::game {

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

void GameConstants::resetForNewRun() {
  enemyKillCount = 0;
  currentLevel = 1;
  isGameOver = false;
  currentRobot = 3;
  isGameStarted = false;
  isfire = false;
}

}  // namespace quench::game
