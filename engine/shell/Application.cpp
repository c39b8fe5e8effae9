/*
 * Runs the engine from parsed options to an exit code: option checks, data directory and log,
 * world and assets, script, hooks, first scene, frames, then the final dump and the save check.
 * Hooks and the windowed runner are registered beforehand in one process-wide store that `run`
 * reads. Scripted and plain runs drive the same frame function, so the budget and the frame hooks
 * apply to both. Exit code 2 reports bad options, scenes or scripts; 1 reports trouble with the
 * data directory, the window, the dump or saves.
 */
#include "engine/shell/Application.h"

#include <algorithm>
#include <exception>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/FileSettingsStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/inspect/StateDump.h"
#include "engine/scene/SceneChecker.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scripting/ScriptRunner.h"
#include "engine/shell/HeadlessRunner.h"

namespace quench {

namespace {

struct Hooks {
  std::vector<Application::StartupHook> startup;
  std::vector<Application::FrameHook> beforeFrame;
  std::vector<Application::OptionCheck> checks;
  Application::RunnerFactory windowed;
  LaunchOptions current;
};

Hooks& hooks() {
  // Created on first use, so hooks can be added from static initialisers in any order, and never
  // deleted, so it is still there while other statics are destroyed.
  static Hooks* h = new Hooks;
  return *h;
}

// Closes the run's log file when the run ends, however it ends.
struct LogFile {
  explicit LogFile(const std::filesystem::path& path) { Log::openFile(path); }
  ~LogFile() { Log::openFile({}); }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
};

// Resets the published options when a run ends, however it ends.
struct CurrentOptions {
  // Stores a copy, so what `current` returns does not depend on the caller's options object.
  explicit CurrentOptions(const LaunchOptions& o) { hooks().current = o; }
  ~CurrentOptions() { hooks().current = LaunchOptions{}; }
  CurrentOptions(const CurrentOptions&) = delete;
  CurrentOptions& operator=(const CurrentOptions&) = delete;
};

}  // namespace

void Application::addStartupHook(StartupHook hook) { hooks().startup.push_back(std::move(hook)); }
void Application::addFrameHook(FrameHook hook) { hooks().beforeFrame.push_back(std::move(hook)); }
// Empties the option checks too, but keeps the windowed runner.
void Application::clearStartupHooks() {
  hooks().startup.clear();
  hooks().beforeFrame.clear();
  hooks().checks.clear();
}
void Application::addOptionCheck(OptionCheck check) { hooks().checks.push_back(std::move(check)); }
void Application::setWindowedRunner(RunnerFactory factory) { hooks().windowed = std::move(factory); }
// The reference is to the shared slot itself: it shows the running options during a run and
// default ones after it.
const LaunchOptions& Application::current() { return hooks().current; }

int Application::checkScenes() {
  AssetDatabase assets(options_.assetsDir.value_or(AssetDatabase::defaultRoot()));
  // With files named on the command line the count is known now; otherwise checkAll receives a
  // pointer to it.
  int count = static_cast<int>(options_.checkFiles.size());
  const auto errors = options_.checkFiles.empty() ? SceneChecker::checkAll(assets, &count)
                                                  : SceneChecker::checkFiles(assets, options_.checkFiles);
  for (const std::string& e : errors) Log::error(e);
  if (!errors.empty()) return 2;
  std::printf("quench: all %d files load\n", count);
  return 0;
}

int Application::run() {
  // Flags the game gives a meaning to are refused as the command line's own bad flags are,
  // before anything is loaded or written.
  for (auto& check : std::vector<OptionCheck>(hooks().checks)) {
    if (std::string problem = check(options_); !problem.empty()) {
      Log::error(problem + "; see quench --help");
      return 2;
    }
  }
  // Branches off before the data directory and the log are touched, so a check needs neither.
  if (options_.checkScenes) return checkScenes();

  std::filesystem::path data;
  try {
    data = resolveDataDirectory(options_.dataDir);
  } catch (const std::runtime_error& e) {
    Log::error(e.what());
    return 1;
  }
  // Declared before the world and therefore destroyed after it, so messages logged while the world
  // is torn down still reach the file.
  LogFile logFile(data / "quench.log");
  WorldSettings ws;
  ws.seed = options_.seed;
  ws.settings = std::make_shared<FileSettingsStore>(data / "settings.json");
  World world(ws);
  auto assets = std::make_shared<AssetDatabase>(options_.assetsDir.value_or(AssetDatabase::defaultRoot()));
  SceneLoader& loader = world.addSystem<SceneLoader>(world, assets);
  // A script or a headless run must play the same on every machine; a player's window loads
  // in the background.
  world.scenes().setDeterministicLoads(options_.headless || options_.script.has_value());
  try {
    loader.installBuildList();
  } catch (const DataError& e) {
    Log::error(e.message());
    return 2;
  }
  int first = 0;
  if (!options_.scene.empty()) {
    first = loader.buildList().find(options_.scene);
    // A negative index means no match. Without --scene, index 0 is the first scene loaded.
    if (first < 0) {
      std::string names;
      for (auto& s : loader.buildList().scenes()) names += (names.empty() ? "\"" : ", \"") + s.name + "\"";
      Log::error("--scene " + options_.scene + " is not in the build list; give one of " + names + " or an index from 0 to " +
                 std::to_string(static_cast<int>(loader.buildList().scenes().size()) - 1));
      return 2;
    }
  }
  // Read before any hook runs or scene loads, so a mistake in the script ends the run early.
  std::optional<Script> script;
  if (options_.script) {
    try {
      script = Script::load(*options_.script, assets.get());
    } catch (const ScriptError& e) {
      Log::error(e.what());
      return 2;
    }
  }

  // Published before the startup hooks so that they can already call `current`. The destructor
  // resets it on each of the returns below.
  CurrentOptions published(options_);
  // Startup hooks see the world before its first scene is loaded.
  for (auto& hook : std::vector<StartupHook>(hooks().startup)) hook(options_, world);
  if (!world.scenes().loadNow(first)) return 2;

  std::unique_ptr<FrameRunner> runner;
  if (!options_.headless) {
    if (hooks().windowed) {
      try {
        runner = hooks().windowed(options_, world);
      } catch (const std::exception& e) {
        // No window could open (no display, no GL): one line saying why and what to do.
        Log::error(e.what());
        return 1;
      }
    } else {
      Log::info("There is no window yet: running headless (pass --headless to say so).");
    }
  }
  // Empty means no limit: the script, or the runner's own frame function, ends the run.
  std::optional<long> budget = options_.frames;
  if (!runner) {
    runner = std::make_unique<HeadlessRunner>();
    // A headless run with neither --frames nor a script gets the default count, so that it has an
    // end.
    if (!budget && !script) budget = kDefaultHeadlessFrames;
  }
  long framesRun = 0;
  auto frame = [&](float delta) {
    // Tested before counting: with a budget of 3, calls one to three run a frame and the fourth
    // returns false. A budget of 0 runs none.
    if (budget && framesRun >= *budget) return false;
    ++framesRun;
    for (auto& hook : hooks().beforeFrame) hook(world);
    return runner->frame(world, delta);
  };

  if (script) {
    ScriptRunner scriptRunner(world, frame, assets.get(), options_.delta);
    try {
      // The result is not needed: a script that ran through and one cut short by the budget or the
      // runner both go on to the normal finish.
      scriptRunner.run(*script);
    } catch (const ScriptError& e) {
      Log::error(e.what());
      return 2;
    }
  } else {
    // The body is empty because the call in the condition does the work.
    while (frame(options_.delta)) {
    }
  }
  runner->finish(world);

  int status = runner->exitCode();
  if (options_.dumpState) {
    std::string error;
    if (!StateDump::write(world, *options_.dumpState, error)) {
      Log::error(error);
      status = 1;
    }
  }
  // A save that did not reach the disk must not pass for a good run.
  if (const int failed = world.settings().failedSaves(); failed > 0) {
    // `failed` counts attempts and `unsaved` what is still missing now. One failed save followed
    // by a good one gives 1 and 0, and the message then says that the changes reached the disk.
    const size_t unsaved = world.settings().unsavedChanges();
    Log::error(std::to_string(failed) + (failed == 1 ? " save" : " saves") + " failed during this run (see above); " +
               (unsaved > 0 ? std::to_string(unsaved) + " changed " + (unsaved == 1 ? "setting is" : "settings are") +
                                  " not on disk and will be lost"
                            : "a later save carried their changes to disk"));
    // Raises 0 to 1 but keeps a higher code from the runner.
    status = std::max(status, 1);
  }
  return status;
}

}  // namespace quench
