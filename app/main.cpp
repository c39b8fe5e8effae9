// The quench executable. Until the window exists every run is headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
  long frames = 600;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--version") {
      std::printf("quench %s\n", QUENCH_VERSION);
      return 0;
    }
    if (a == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      frames = std::strtol(argv[++i], &end, 10);
      if (!end || *end || frames < 0) {
        std::fprintf(stderr, "quench: --frames needs a whole number of frames, got '%s'\n", argv[i]);
        return 2;
      }
    } else if (a != "--headless") {
      std::fprintf(stderr, "quench: unknown flag '%s'; try --headless, --frames N or --version\n", argv[i]);
      return 2;
    }
  }
  std::fprintf(stderr, "quench: no window yet, running the headless loop for %ld frames\n", frames);
  quench::World world;
  for (long f = 0; f < frames && !world.quitRequested(); ++f) world.step(1.0f / 60.0f);
  return 0;
}
