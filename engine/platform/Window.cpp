/*
 * Opens the SDL window and its OpenGL context in steps that each depend on the one before: display
 * check, SDL start-up, context attributes, window, context, version check, swap interval. The
 * first failing step up to the version check fills `error` and returns null, and the half-built
 * Window cleans up after itself. The size queries ask SDL afresh on each call, so they follow
 * resizing.
 */
#include "engine/platform/Window.h"

#include <epoxy/gl.h>

#include <cstdlib>

namespace quench {
namespace {
const char* const kHowToRunWithoutDisplay =
    "run with --headless, or under a virtual display: xvfb-run -a -s \"-screen 0 1280x720x24\" quench ...";
}

std::string Window::missingDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  if ((x && *x) || (wl && *wl)) return {};
  return std::string("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); ") +
         kHowToRunWithoutDisplay;
}

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& error) {
  if (std::string why = missingDisplay(); !why.empty()) {
    error = why;
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open the display (SDL: ") + SDL_GetError() + "); " + kHowToRunWithoutDisplay;
    return nullptr;
  }
  // SDL reads these attributes when the window and context are created, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  // The constructor is private, so make_unique cannot be used. Owning the object from here on lets
  // each early return below destroy whatever was created so far.
  auto w = std::unique_ptr<Window>(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!w->window_) {
    error = std::string("cannot create the window (SDL: ") + SDL_GetError() + "); " + kHowToRunWithoutDisplay;
    return nullptr;
  }
  w->gl_ = SDL_GL_CreateContext(w->window_);
  if (!w->gl_) {
    error = std::string("cannot get an OpenGL 3.3 core context (SDL: ") + SDL_GetError() +
            "); update the graphics driver, or use Mesa's software one (LIBGL_ALWAYS_SOFTWARE=1)";
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->gl_);
  // epoxy needs a current context to answer, and encodes the version as major * 10 + minor: 3.1
  // reads as 31, is refused and is printed as "3.1".
  if (epoxy_gl_version() < 33) {
    error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + ", the game needs 3.3; use Mesa's software driver (LIBGL_ALWAYS_SOFTWARE=1)";
    return nullptr;
  }
  // Adaptive sync where offered, plain vsync otherwise.
  if (o.vsync) {
    // An interval of -1 asks for adaptive sync; a non-zero result means it is not supported.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  return w;
}

Window::~Window() {
  // The context goes before the window it was created for; both checks matter, as open() may have
  // failed between the two.
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  // SDL's video stays up until the process ends: quitting it unloads the OpenGL driver, whose
  // memory then reads as leaked, and a later window would load it all again.
}

Vector2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

// The desktop variant keeps the screen's current resolution instead of switching the display mode;
// 0 goes back to a normal window.
void Window::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

}  // namespace quench
