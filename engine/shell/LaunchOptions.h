#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quench {

struct LaunchParse;

// The command line of the `quench` executable, parsed without side effects so it can be tested
// on its own. Each flag takes its value as the next argument or after '=' ("--scene=Demo").
struct LaunchOptions {
  bool headless = false;
  std::string scene;                 ///< a build list name or index; empty: index 0
  std::optional<int> level;          ///< the mission to start with (1-based), for the game to read
  std::optional<int> robot;          ///< the robot skin to start with (1-based), for the game to read
  std::optional<std::filesystem::path> dataDir;    ///< saves and the log
  std::optional<std::filesystem::path> assetsDir;  ///< scene and asset files
  uint64_t seed = 1;
  std::optional<long> frames;        ///< stop after this many frames
  float delta = 1.0f / 60.0f;        ///< (s) frame delta of headless runs
  bool checkScenes = false;
  std::vector<std::string> checkFiles;  ///< empty: the build list and every asset
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> dumpState;
  bool help = false;
  bool version = false;

  // `args` without the program name.
  static LaunchParse parse(const std::vector<std::string>& args);
  static std::string usage();
};

struct LaunchParse {
  std::optional<LaunchOptions> options;
  std::string error;  ///< one line, when options is empty
};

}  // namespace quench
