#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/shell/FrameRunner.h"
#include "engine/shell/LaunchOptions.h"

namespace quench {

class World;

// One run of the game from parsed options: saves and log under the data folder, the build
// list, the first scene, then frames (a script's, or a count) and the state dump. The game and
// the platform layer plug in through the static hooks, registered before run().
class Application {
 public:
  // Runs after the world exists and before the first scene loads (the game copies --level and
  // --robot into its own state here).
  using StartupHook = std::function<void(const LaunchOptions& options, World& world)>;
  // Makes the runner of a run with a window.
  using RunnerFactory = std::function<std::unique_ptr<FrameRunner>(const LaunchOptions& options, World& world)>;
  // Runs before every frame, at the point where a script's commands run: a driver that plays
  // as a player would (the autoplayer) feeds its input here.
  using FrameHook = std::function<void(World& world)>;
  // Checks flags whose range only the game knows (--level, --robot): an error text (one line,
  // naming the flag, the value and what it may be) or empty when they are fine.
  using OptionCheck = std::function<std::string(const LaunchOptions& options)>;

  static constexpr long kDefaultHeadlessFrames = 600;  ///< without --frames or --script

  explicit Application(LaunchOptions options) : options_(std::move(options)) {}

  // The exit status: 0 done, 1 the data folder, a save, the dump or a screenshot could not be
  // written, 2 a bad flag, bad scene data, a bad script line or an unknown scene. Messages go to
  // the log (and standard error).
  int run();

  static void addStartupHook(StartupHook hook);
  static void addFrameHook(FrameHook hook);
  static void addOptionCheck(OptionCheck check);
  // Forgets the startup and frame hooks and the option checks (tests).
  static void clearStartupHooks();
  static void setWindowedRunner(RunnerFactory factory);
  // The options of the run in progress (defaults outside a run).
  static const LaunchOptions& current();

 private:
  int checkScenes();

  LaunchOptions options_;
};

}  // namespace quench
