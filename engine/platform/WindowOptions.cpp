/*
 * Parses the window flags one at a time for a caller that walks argv. parseFlag first splits a
 * possible "--flag=value", then matches the name and checks the value before storing it, so a
 * refused value leaves the options unchanged. Flags it does not know come back as NotMine with i
 * untouched, which lets the caller try them elsewhere.
 */
#include "engine/platform/WindowOptions.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace quench {
namespace {

// Writes `out` only on success. Null, empty, negative and out-of-range input fails, and so does
// trailing text such as "12px".
bool parseWholeNumber(const char* s, long& out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  // strtol reports overflow through errno but does not reset it, so an older error would be
  // mistaken for one here.
  errno = 0;
  long v = std::strtol(s, &end, 10);
  if (errno || !end || *end || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

const char* WindowOptions::usage() {
  return "window flags:\n"
         "  --fullscreen               fill the screen\n"
         "  --size WxH                 window size in pixels (default 1280x720)\n"
         "  --no-vsync                 do not wait for the display between frames\n"
         "  --no-sound                 open no sound device\n"
         "  --screenshot FILE.png      write frame N (--frames N, default 1) as a PNG, then quit\n"
         "  --benchmark N              run N frames, print frame-time median, p95, p99 and draw calls\n"
         "  keys in play: F1 inspector, F12 screenshot into the data folder\n";
}

WindowOptions::Parse WindowOptions::parseFlag(int argc, char** argv, int& i, std::string& error) {
  std::string_view a = argv[i];
  // "--size=800x600" reads like "--size 800x600".
  std::string inlineValue;
  bool hasInline = false;
  if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string_view::npos) {
    inlineValue = std::string(a.substr(eq + 1));
    hasInline = true;
    a = a.substr(0, eq);
  }
  // Call at most once per flag: without an inline value it moves i on to the next argument. Null
  // means that the arguments ran out.
  auto value = [&]() -> const char* {
    if (hasInline) return inlineValue.c_str();
    return i + 1 < argc ? argv[++i] : nullptr;
  };
  const bool takesValue = a == "--size" || a == "--screenshot" || a == "--benchmark";
  // Gives a clear error for "--fullscreen=1", while an unknown "--name=value" is left to the
  // caller.
  if (hasInline && !takesValue) {
    if (a == "--fullscreen" || a == "--no-sound" || a == "--no-vsync") {
      error = std::string(a) + " takes no value";
      return Parse::Error;
    }
    return Parse::NotMine;
  }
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
    // "800x600" splits at index 3 into 800 and 600; "800x600x2" fails because its second part is
    // "600x2". The range check on the long values comes before they are narrowed to int.
    if (x == std::string_view::npos || !parseWholeNumber(std::string(s.substr(0, x)).c_str(), w) ||
        !parseWholeNumber(std::string(s.substr(x + 1)).c_str(), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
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
    // A leading '-' is taken for the next flag, so "--screenshot --no-sound" is an error and not a
    // file name.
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
    // A missing value arrives as null, which parseWholeNumber refuses.
    if (!parseWholeNumber(v, n) || n < 1) {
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
