#pragma once
#include <SDL.h>

#include <functional>
#include <memory>

#include "engine/platform/WindowOptions.h"
#include "engine/render/FrameStats.h"
#include "engine/shell/FrameRunner.h"

namespace quench {

class Painter;
class Platform;
class RenderSystem;
class Screen;
class SdlInputMapper;
class Window;
class World;

// Runs frames of a world in a window. Each frame: window events -> input (keys, mouse,
// touch, pads by input.json in the data folder; F1 inspector, F12 screenshot into the data
// folder), world.step (cameras, UI canvases, GUI pass), then the 2D pass, the inspector and
// the swap.
//
// Adds to the world what it lacks: a RenderSystem (shut down when the runner goes), a Screen
// (sized to the window, drawing through the renderer's painter while the runner lives) and a
// Platform (focus, keep-awake).
//
// The frame's delta is the measured frame time (clamped by the world), or the caller's with
// options.measuredDelta off; --screenshot and --benchmark always step by the caller's delta,
// so their frames are repeatable.
class WindowedRunner final : public FrameRunner {
 public:
  // Throws WindowError when the window or the renderer cannot start.
  WindowedRunner(World& world, WindowOptions options);
  ~WindowedRunner() override;
  WindowedRunner(const WindowedRunner&) = delete;
  WindowedRunner& operator=(const WindowedRunner&) = delete;

  // False when the run should end: the window was closed, the world asked to quit, or the
  // options' last frame (--frames with --screenshot, --benchmark) was drawn.
  bool frame(World& world, float delta) override;
  // 0, or 1 when a --screenshot could not be written.
  int exitCode() const override { return exitCode_; }
  void finish(World& world) override;
  const FrameStats& stats() const { return stats_; }

  // Makes every run of Application without --headless use a window with these options
  // (--frames N of the launch line is the frame --screenshot writes).
  static void install(WindowOptions options);
  // A whole windowed run outside Application (tools, demos): `perFrame` runs before each
  // frame's step. Returns the exit code; a window that cannot open prints one line and gives 1.
  static int run(World& world, WindowOptions options, std::function<void()> perFrame = {});

 private:
  void saveScreenshot(const std::filesystem::path& file);

  WindowOptions options_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<SdlInputMapper> mapper_;
  RenderSystem* renderer_ = nullptr;
  Screen* screen_ = nullptr;
  Platform* platform_ = nullptr;
  Painter* previousPainter_ = nullptr;
  FrameStats stats_;
  long frame_ = 0;
  long lastFrame_ = 0;  ///< 0: no limit of the runner's own
  bool screenAwake_ = false;
  bool imguiInputReady_ = false;
  int exitCode_ = 0;
  bool screenshotTaken_ = false;  ///< the --screenshot file's turn came (written or reported)
  Uint64 previous_ = 0;
};

}  // namespace quench
