#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/platform/WindowOptions.h"

namespace quench {

// The game's SDL window with its OpenGL 3.3 core context, current on the calling thread.
class Window {
 public:
  // Null with `error` set (one line: what failed and what to do) when there is no display or
  // no suitable OpenGL.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // (px) the framebuffer, which may be larger than the window on high-density screens.
  Vector2 drawableSize() const;
  // (px) the window in SDL's event coordinates.
  Vector2 windowSize() const;
  void swap();
  void setFullscreen(bool on);
  SDL_Window* handle() const { return window_; }

  // Why no window can open here, or empty when a display seems to be there.
  static std::string missingDisplay();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
};

}  // namespace quench
