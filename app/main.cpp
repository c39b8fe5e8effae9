// The quench executable: splits the command line into window flags and run flags, plugs the
// game and the window into the engine's Application, and runs it.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/WindowOptions.h"
#include "engine/platform/WindowedRunner.h"
#include "engine/shell/Application.h"
#include "engine/shell/LaunchOptions.h"
#include "game/GameSetup.h"

// Bad flags end the program with 2 before anything is installed, help and version end it with 0,
// and otherwise the exit code is whatever the Application's run returns.
int main(int argc, char** argv) {
  quench::WindowOptions window;
  quench::game::GameOptions game;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string error;
    // The game sees each argument first, then the window. True with an empty error means the flag
    // was taken, while true with a message means it was the game's but wrong.
    if (game.parseFlag(argc, argv, i, error)) {
      if (error.empty()) continue;
      std::fprintf(stderr, "quench: %s\n", error.c_str());
      return 2;
    }
    switch (window.parseFlag(argc, argv, i, error)) {
      case quench::WindowOptions::Parse::Taken:
        break;
      case quench::WindowOptions::Parse::Error:
        std::fprintf(stderr, "quench: %s\n", error.c_str());
        return 2;
      case quench::WindowOptions::Parse::NotMine:
        // What neither recognises is kept in order for LaunchOptions, which is parsed last and can
        // still reject it.
        args.emplace_back(argv[i]);
        break;
    }
  }
  auto parsed = quench::LaunchOptions::parse(args);
  if (!parsed.options) {
    std::fprintf(stderr, "quench: %s\n", parsed.error.c_str());
    return 2;
  }
  // Refers into parsed, which must therefore outlive it.
  const quench::LaunchOptions& options = *parsed.options;
  if (options.help) {
    std::fputs(quench::LaunchOptions::usage().c_str(), stdout);
    std::fputs(quench::WindowOptions::usage(), stdout);
    std::fputs(quench::game::GameOptions::usage(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("quench %s\n", QUENCH_VERSION);
    return 0;
  }
  // Must be set before installGame receives the options; a headless run is silent whatever the
  // window flags say.
  game.sound = !options.headless && window.sound;
  quench::game::installGame(game);
  if (!options.headless) {
    if (options.frames) window.frames = *options.frames;
    quench::WindowedRunner::install(window);
  }
  return quench::Application(options).run();
}
