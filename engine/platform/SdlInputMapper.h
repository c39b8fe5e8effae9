#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Input.h"
#include "engine/math/Vector2.h"
#include "engine/platform/InputBindings.h"

namespace quench {

// Turns SDL events into the engine's input state, by the bindings:
// - keys: each physical key reports its engine key, and drives the buttons and axes bound to it;
// - mouse: buttons 0 left, 1 right, 2 middle; position in drawable pixels, origin bottom-left,
//   y up; motion feeds "Mouse X"/"Mouse Y" times the sensitivity (y up positive);
// - touch: each finger is a pointer (ids from 0, the smallest free id); the first finger down
//   also acts as mouse button 0 and moves the mouse position. Mouse events SDL makes up from
//   touches are ignored.
// - game pads: sticks feed the bound axes (left stick "Horizontal"/"Vertical") and the right
//   stick "Mouse X"/"Mouse Y" motion each frame; pad buttons drive bound buttons.
// - focus loss releases everything held (keys, buttons, axes, pointers) and is reported.
// Needs no window: tests build SDL_Event values by hand and feed them here.
class SdlInputMapper {
 public:
  SdlInputMapper(Input& input, InputBindings bindings);
  ~SdlInputMapper();
  SdlInputMapper(const SdlInputMapper&) = delete;
  SdlInputMapper& operator=(const SdlInputMapper&) = delete;

  // (px) the window in SDL's event coordinates and the framebuffer it shows.
  void setScreen(Vector2 windowSize, Vector2 drawableSize);
  void handle(const SDL_Event& e);
  // Once per frame, before the world samples input: feeds the right stick's look motion.
  void frame(float dt);
  // Lets go of everything held, as on focus loss.
  void releaseAll();
  // Called with false when the window loses focus and true when it gets it back.
  std::function<void(bool focused)> onFocusChanged;

  const InputBindings& bindings() const { return bindings_; }

 private:
  enum class Source { Key, Mouse, Pad };
  void setSource(Source kind, int code, bool down);
  void updateAxes();
  float stick(SDL_GameControllerAxis axis) const;
  Vector2 toEnginePixels(float x, float y) const;  ///< from SDL window coordinates
  void handleFinger(const SDL_TouchFingerEvent& f, bool down, bool up);

  Input& input_;
  InputBindings bindings_;
  Vector2 window_{1280, 720}, drawable_{1280, 720};
  std::set<SDL_Scancode> heldKeys_;
  std::set<int> heldMouse_;
  std::set<int> heldPad_;
  std::map<std::string, bool> buttonState_;
  std::map<int, float> padAxes_;  ///< raw -1..1 by SDL_GameControllerAxis
  std::map<SDL_FingerID, int> fingers_;  ///< SDL finger -> pointer id
  SDL_FingerID primaryFinger_ = -1;
  bool hasPrimary_ = false;
  std::vector<SDL_GameController*> pads_;
};

}  // namespace quench
