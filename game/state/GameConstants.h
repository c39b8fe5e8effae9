#pragma once
// What every mission shares: the per-level tables and the mission-state fields. A static
// holder, read and written directly by name; lives for the whole run and survives scene loads.
#include <array>
#include <string>

namespace quench::game {

struct GameConstants {
  GameConstants() = delete;

  static constexpr int kLevelCount = 10;

  // Per-level tables, indexed by level number - 1.
  static const std::array<int, kLevelCount> enemyCount;
  static const std::array<float, kLevelCount> TimeForLevels;  ///< (s) countdown start
  static const std::array<int, kLevelCount> reward;           ///< score points
  static const std::array<std::string, kLevelCount> objectiveStrings;

  // Mission state, in declaration order.
  static inline int enemyKillCount = 0;
  static inline int currentLevel = 1;  ///< 1..10
  static inline bool isGameOver = false;
  static inline int currentRobot = 3;  ///< 1-based skin index
  static inline bool isGameStarted = false;
  static inline bool isfire = false;

  // Back to the values a new run starts with (tests; nothing in the game calls it).
  static void resetForNewRun();
};

}  // namespace quench::game
