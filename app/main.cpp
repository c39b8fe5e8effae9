// The quench executable: parses the command line and hands the run to the engine's
// Application, which a windowed runner joins once the platform layer registers one.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/Application.h"
#include "engine/scene/LaunchOptions.h"
#include "game/GameSetup.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = quench::LaunchOptions::parse(args);
  if (!parsed.options) {
    std::fprintf(stderr, "quench: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(quench::LaunchOptions::usage().c_str(), stdout);
    return 0;
  }
  if (parsed.options->version) {
    std::printf("quench %s\n", QUENCH_VERSION);
    return 0;
  }
  quench::game::installGame();
  return quench::Application(*parsed.options).run();
}
