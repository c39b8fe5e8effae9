/*
 * Drives the game with a real window, from the constructor's set-up through one frame() call per
 * picture to the destructor's teardown. Each frame takes the sizes, polls SDL events, lets the
 * inspector or the mapper have them, steps the world between the renderer's begin and end, and
 * then swaps. frame() returns false once the last frame is reached or the world was asked to quit.
 * install() registers a factory for launched games, while run() is a self-contained loop that
 * turns a WindowError into exit code 1.
 */
#include "engine/platform/WindowedRunner.h"

#include <cstdio>
#include <string>

#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/ImGuiSdlInput.h"
#include "engine/platform/InputBindings.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlInputMapper.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowError.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenshotWriter.h"
#include "engine/screen/Screen.h"
#include "engine/shell/Application.h"
#include "engine/shell/LaunchOptions.h"

namespace quench {

WindowedRunner::WindowedRunner(World& world, WindowOptions options) : options_(std::move(options)) {
  // Settled before Window::open, which reads vsync when it sets the swap interval.
  if (options_.benchmarkFrames > 0) options_.vsync = false;
  // These runs step by the caller's delta, so the simulated time at frame N does not depend on how
  // fast the machine draws.
  if (options_.benchmarkFrames > 0 || !options_.screenshotFile.empty()) options_.measuredDelta = false;
  std::string error;
  window_ = Window::open(options_, error);
  if (!window_) throw WindowError(error);

  renderer_ = world.findSystem<RenderSystem>();
  if (!renderer_) renderer_ = &world.addSystem<RenderSystem>();
  // Comes after Window::open, which leaves the OpenGL context current for the renderer.
  if (!renderer_->init()) {
    window_.reset();
    throw WindowError("the renderer could not start (see the error lines above); run with --headless to play without a window");
  }
  screen_ = world.findSystem<Screen>();
  if (!screen_) screen_ = &world.addSystem<Screen>();
  // Remembered so that the destructor can hand the screen back to whoever painted it before.
  previousPainter_ = screen_->painter();
  screen_->setPainter(&renderer_->painter());
  platform_ = world.findSystem<Platform>();
  if (!platform_) platform_ = &world.addSystem<Platform>(world);

  std::error_code ec;
  // The error code overload does not throw, so failing to create the folder does not stop the
  // window from opening here.
  std::filesystem::create_directories(options_.dataDir, ec);
  mapper_ = std::make_unique<SdlInputMapper>(world.input(), InputBindings::loadOrCreate(options_.dataDir / "input.json"));
  // The callback holds the plain Platform pointer, so the world's Platform must stay alive while
  // the mapper delivers events.
  Platform* platform = platform_;
  mapper_->onFocusChanged = [platform](bool focused) { platform->setFocused(focused); };
  SDL_StartTextInput();

  lastFrame_ = options_.frames;
  // A benchmark count wins over --frames: 600 benchmark frames with --frames 10 run 600. A
  // screenshot without a frame count is due at frame 1.
  if (options_.benchmarkFrames > 0) lastFrame_ = options_.benchmarkFrames;
  else if (!options_.screenshotFile.empty() && lastFrame_ <= 0) lastFrame_ = 1;
  previous_ = SDL_GetPerformanceCounter();
}

WindowedRunner::~WindowedRunner() {
  if (options_.benchmarkFrames > 0) std::printf("benchmark: %s\n", stats_.summary().c_str());
  SDL_StopTextInput();
  // Restored only if the painter is still ours, so one set later by someone else stays in place.
  // This happens before the renderer shuts down.
  if (screen_ && screen_->painter() == &renderer_->painter()) screen_->setPainter(previousPainter_);
  if (screenAwake_) SDL_EnableScreenSaver();
  mapper_.reset();
  // The renderer shuts down while its OpenGL context still exists; resetting the window deletes
  // that context.
  if (renderer_) renderer_->shutdown();
  window_.reset();
}

void WindowedRunner::saveScreenshot(const std::filesystem::path& file) {
  const Vector2 size = window_->drawableSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  std::string error;
  if (!ScreenshotWriter::writePng(file, w, h, ScreenshotWriter::capture(w, h), error)) {
    Log::error(error);
    exitCode_ = 1;
    return;
  }
  Log::info("screenshot written to " + file.string());
}

void WindowedRunner::finish(World&) {
  if (options_.screenshotFile.empty() || screenshotTaken_) return;
  // The run ended (a script that ran out, a quit) before the frame the screenshot was due at.
  Log::error("The run ended after " + std::to_string(frame_) + " frames, before frame " + std::to_string(lastFrame_) +
             " where the screenshot " + options_.screenshotFile +
             " was due, so none was written; ask for --frames " + std::to_string(frame_) +
             " or fewer, or make the script run longer.");
  exitCode_ = 1;
}

bool WindowedRunner::frame(World& world, float delta) {
  ++frame_;
  const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  const float measured = static_cast<float>(static_cast<double>(start - previous_) * tick);
  previous_ = start;
  // On the first frame the measured time would cover whatever passed since the constructor, so the
  // caller's delta is used.
  const float dt = options_.measuredDelta && frame_ > 1 ? measured : delta;

  const Vector2 drawable = window_->drawableSize(), winSize = window_->windowSize();
  // Sizes are refreshed before polling, so positions in this frame's events are scaled by the
  // current window and drawable.
  mapper_->setScreen(winSize, drawable);
  screen_->setSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
  // SDL is told only when the wish differs from what was last applied.
  if (platform_->keepScreenAwake() != screenAwake_) {
    screenAwake_ = platform_->keepScreenAwake();
    if (screenAwake_) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }

  bool takeShot = false;
  bool closed = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closed = true;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (e.key.keysym.scancode == SDL_SCANCODE_F1) renderer_->inspector().toggle();
      if (e.key.keysym.scancode == SDL_SCANCODE_F12) takeShot = true;
    }
    // The inspector's input sees the event first, so the wants checks below can take it into
    // account.
    if (imguiInputReady_) ImGuiSdlInput::handle(e, winSize, drawable);
    // Over an inspector window, the pointer and typing belong to the inspector.
    const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL;
    // Key and button releases are not listed, so they still reach the mapper; otherwise a key
    // pressed in the game and lifted over the inspector would stay held.
    const bool keys = e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT;
    const bool forInspector = renderer_->inspector().visible() && ((mouse && ImGuiSdlInput::wantsMouse()) ||
                                                                   (keys && ImGuiSdlInput::wantsKeyboard()));
    if (!forInspector) mapper_->handle(e);
  }
  // The frame is still finished after a quit request, and the return value below then ends the
  // loop.
  if (closed) world.requestQuit();
  // After the events, so the newest stick values count, and before world.step reads the input.
  mapper_->frame(dt);

  renderer_->beginFrame(drawable, dt);
  // Set up once, after the first beginFrame; until then events are not passed to it.
  if (!imguiInputReady_) {
    ImGuiSdlInput::init();
    imguiInputReady_ = true;
  }
  world.step(dt);
  renderer_->endFrame(world);

  // Both kinds of screenshot are taken before the swap, as the back buffer's content is undefined
  // afterwards.
  if (takeShot) saveScreenshot(ScreenshotWriter::nextFileName(options_.dataDir));
  const bool last = lastFrame_ > 0 && frame_ >= lastFrame_;
  if (last && !options_.screenshotFile.empty()) {
    saveScreenshot(options_.screenshotFile);
    // Set even if writing failed: saveScreenshot has already logged that and set the exit code, so
    // finish() does not report it again.
    screenshotTaken_ = true;
  }
  window_->swap();
  // Counted from the top of frame() and including the swap, so waiting for vsync would be part of
  // the figure.
  stats_.add(static_cast<double>(SDL_GetPerformanceCounter() - start) * tick, renderer_->stats().drawCalls);
  return !last && !world.quitRequested();
}

void WindowedRunner::install(WindowOptions options) {
  Application::setWindowedRunner([options](const LaunchOptions& launch, World& world) -> std::unique_ptr<FrameRunner> {
    // The captured options are const inside the lambda and serve as defaults; each launch adjusts
    // its own copy.
    WindowOptions o = options;
    if (launch.frames) o.frames = *launch.frames;
    if (launch.script) o.measuredDelta = false;  // a script's timing is its own
    o.dataDir = resolveDataDirectory(launch.dataDir);
    return std::make_unique<WindowedRunner>(world, o);
  });
}

int WindowedRunner::run(World& world, WindowOptions options, std::function<void()> perFrame) {
  try {
    WindowedRunner runner(world, std::move(options));
    while (true) {
      if (perFrame) perFrame();
      // The 1/60 delta is used for the first frame and whenever measured time is off.
      if (!runner.frame(world, 1.0f / 60.0f)) break;
    }
    // The exit code is read before the runner is destroyed; its destructor then prints the
    // benchmark figures.
    return runner.exitCode();
  } catch (const WindowError& e) {
    std::fprintf(stderr, "quench: %s\n", e.what());
    return 1;
  }
}

}  // namespace quench
