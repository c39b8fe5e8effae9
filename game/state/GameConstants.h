#pragma once
// What every mission shares: the per-level tables and the mission-state fields. A static
// holder, read and written directly by name; lives for the whole run and survives scene loads.
#include <array>
#include <string>

namespace quench::game {

// One level's row of the per-level tables.
struct LevelRow {
  int level = 1;  ///< 1..10, the level the row belongs to
  int enemyCount = 0;
  float TimeForLevels = 0;  ///< (s) countdown start
  int reward = 0;           ///< score points
  const std::string* objectiveString = nullptr;  ///< never null
};

struct GameConstants {
  GameConstants() = delete;

  static constexpr int kLevelCount = 10;

  // Per-level tables, indexed by level number - 1.
  static const std::array<int, kLevelCount> enemyCount;
  static const std::array<float, kLevelCount> TimeForLevels;  ///< (s) countdown start
  static const std::array<int, kLevelCount> reward;           ///< score points
  static const std::array<std::string, kLevelCount> objectiveStrings;

  // The row of `level`. A level outside 1..10 (which no menu offers) is an error line, once per
  // bad value, and reads as level 1's row, so a wrong number never reads past the tables.
  static LevelRow levelRow(int level);
  // The row of `currentLevel`: what every behaviour of a running mission reads.
  static LevelRow currentLevelRow() { return levelRow(currentLevel); }

  // Mission state, in declaration order; described for the dump, scripts and the live editor
  // in GameConstants.cpp.
  static inline int enemyKillCount = 0;
  static inline int currentLevel = 1;  ///< 1..10
  static inline bool isGameOver = false;
  static inline int currentRobot = 3;  ///< 1-based skin index
  static inline bool isGameStarted = false;
  static inline bool isfire = false;

  // Back to the values a new run starts with, as described (tests; nothing in the game calls it).
  static void resetForNewRun();
};

}  // namespace quench::game
