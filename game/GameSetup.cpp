#include "game/GameSetup.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/LaunchOptions.h"
#include "engine/scene/StateDump.h"
#include "game/state/GameConstants.h"

namespace quench::game {

void installGame() {
  Application::addStartupHook([](const LaunchOptions& options, World&) {
    if (options.level) {
      if (*options.level < 1 || *options.level > GameConstants::kLevelCount) {
        Log::error("--level " + std::to_string(*options.level) + " is not a mission; choose 1 to 10. Playing level " +
                   std::to_string(GameConstants::currentLevel) + ".");
      } else {
        GameConstants::currentLevel = *options.level;
      }
    }
    if (options.robot) GameConstants::currentRobot = *options.robot;
  });
  StateDump::registerStatics("GameConstants", [] {
    return nlohmann::json{{"enemyKillCount", GameConstants::enemyKillCount},
                          {"currentLevel", GameConstants::currentLevel},
                          {"isGameOver", GameConstants::isGameOver},
                          {"currentRobot", GameConstants::currentRobot},
                          {"isGameStarted", GameConstants::isGameStarted},
                          {"isfire", GameConstants::isfire}};
  });
}

}  // namespace quench::game
