#pragma once

namespace quench {

class World;

// Drives the frames of a run. The headless runner steps the world; a windowed one (added by
// the platform layer through Application::setWindowedRunner) also polls the window, feeds
// input and presents.
class FrameRunner {
 public:
  virtual ~FrameRunner() = default;
  // Runs one frame of `delta` seconds; returns false when the run should end (quit asked,
  // window closed).
  virtual bool frame(World& world, float delta) = 0;
  // Called once when the run's frames are over, however they ended (a script that stopped
  // early, a quit): a runner owing output it could not make says so here.
  virtual void finish(World& world) { (void)world; }
  // The process exit status the run ends with (a windowed run whose screenshot could not be
  // written says 1).
  virtual int exitCode() const { return 0; }
};

}  // namespace quench
