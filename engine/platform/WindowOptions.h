#pragma once
#include <filesystem>
#include <string>

namespace quench {

// How a windowed run opens and ends, mostly from the command line.
struct WindowOptions {
  int width = 1280;  ///< (px) window size; the whole screen's with fullscreen
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;            ///< off with --benchmark, which measures raw frame time
  bool measuredDelta = true;    ///< step by the measured frame time; off: by the caller's delta
  bool sound = true;            ///< --no-sound; read by whoever sets up audio
  std::string screenshotFile;   ///< --screenshot FILE: write frame `frames` as PNG, then quit
  long frames = 0;              ///< stop after this many frames (0: run until asked to quit)
  long benchmarkFrames = 0;     ///< --benchmark N: run N frames, print frame-time figures, quit
  std::filesystem::path dataDir = ".";  ///< input.json and F12 screenshots go here
  std::string title = "Quench";

  enum class Parse { NotMine, Taken, Error };
  // Reads the flag at argv[i] if it is a window flag (--fullscreen, --size WxH, --no-sound,
  // --no-vsync, --screenshot FILE, --benchmark N; a value may also follow '=', as in
  // --size=800x600), moving i past its value. On Error, `error` says what was wrong and what
  // to give instead; NotMine leaves i alone.
  Parse parseFlag(int argc, char** argv, int& i, std::string& error);
  // The help text of these flags, one per line, ending in a newline.
  static const char* usage();
};

}  // namespace quench
