#include "engine/platform/WindowOptions.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace quench {
namespace {

bool parseLong(const char* s, long& out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s, &end, 10);
  if (errno || !end || *end || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

const char* WindowOptions::usage() {
  return "--fullscreen, --size WxH (e.g. 1280x720), --no-vsync, --no-sound, --screenshot FILE.png (with --frames N), "
         "--benchmark N";
}

WindowOptions::Parse WindowOptions::parseFlag(int argc, char** argv, int& i, std::string& error) {
  const std::string_view a = argv[i];
  auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
  if (a == "--fullscreen") {
    fullscreen = true;
    return Parse::Taken;
  }
  if (a == "--no-sound") {
    sound = false;
    return Parse::Taken;
  }
  if (a == "--no-vsync") {
    vsync = false;
    return Parse::Taken;
  }
  if (a == "--size") {
    const char* v = value();
    std::string_view s = v ? v : "";
    const size_t x = s.find('x');
    long w = 0, h = 0;
    if (x == std::string_view::npos || !parseLong(std::string(s.substr(0, x)).c_str(), w) ||
        !parseLong(std::string(s.substr(x + 1)).c_str(), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
      error = "--size needs WIDTHxHEIGHT in pixels, each 64 to 16384, such as --size 1280x720; got '" +
              std::string(s) + "'";
      return Parse::Error;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return Parse::Taken;
  }
  if (a == "--screenshot") {
    const char* v = value();
    if (!v || !*v || v[0] == '-') {
      error = "--screenshot needs the PNG file to write, such as --screenshot shot.png";
      return Parse::Error;
    }
    screenshotFile = v;
    return Parse::Taken;
  }
  if (a == "--benchmark") {
    const char* v = value();
    long n = 0;
    if (!parseLong(v, n) || n < 1) {
      error = std::string("--benchmark needs a number of frames of at least 1, such as --benchmark 600; got '") +
              (v ? v : "") + "'";
      return Parse::Error;
    }
    benchmarkFrames = n;
    return Parse::Taken;
  }
  return Parse::NotMine;
}

}  // namespace quench
