/*
 * Keeps the physical keys, mouse buttons and pad buttons that are down and derives named buttons
 * and axes from them by the bindings. Presses and releases go through setSource, which recomputes
 * the bound buttons, while updateAxes merges held keys with stick values. Pointer positions are
 * scaled to drawable pixels, so setScreen must have the current sizes before events are handled.
 * frame() turns the last known stick values into look motion, because a stick held still sends no
 * events. releaseAll() empties this state together with the Input it feeds.
 */
#include "engine/platform/SdlInputMapper.h"

#include <algorithm>
#include <cmath>

namespace quench {

SdlInputMapper::SdlInputMapper(Input& input, InputBindings bindings) : input_(input), bindings_(std::move(bindings)) {}

SdlInputMapper::~SdlInputMapper() {
  for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
}

void SdlInputMapper::setScreen(Vector2 windowSize, Vector2 drawableSize) {
  // toEnginePixels divides by the window size, so a size of zero is raised to 1 here.
  window_ = {std::max(1.0f, windowSize.x), std::max(1.0f, windowSize.y)};
  drawable_ = {std::max(1.0f, drawableSize.x), std::max(1.0f, drawableSize.y)};
}

Vector2 SdlInputMapper::toEnginePixels(float x, float y) const {
  // With a 1280x720 window on a 2560x1440 drawable both scales are 2: y 0 becomes row 1439 and y
  // 719 becomes row 1.
  const float sx = drawable_.x / window_.x, sy = drawable_.y / window_.y;
  // SDL counts rows from the top; the engine from the bottom (row 0 is the bottom one).
  return {x * sx, drawable_.y - 1.0f - y * sy};
}

float SdlInputMapper::stick(SDL_GameControllerAxis axis) const {
  auto it = padAxes_.find(axis);
  if (it == padAxes_.end()) return 0;
  const float v = it->second;
  // The upper limit of 0.95 keeps the divisor 1 - dz below well away from zero, whatever the
  // bindings hold.
  const float dz = std::clamp(bindings_.deadZone, 0.0f, 0.95f);
  // With a dead zone of 0.2, a value of -0.6 comes out as -(0.4 / 0.8) = -0.5, and full deflection
  // still gives 1.
  if (std::fabs(v) <= dz) return 0;
  // Rescaled so that output starts at 0 just outside the dead zone.
  return std::copysign((std::fabs(v) - dz) / (1.0f - dz), v);
}

void SdlInputMapper::setSource(Source kind, int code, bool down) {
  switch (kind) {
    case Source::Key:
      if (down) heldKeys_.insert(static_cast<SDL_Scancode>(code));
      else heldKeys_.erase(static_cast<SDL_Scancode>(code));
      break;
    case Source::Mouse:
      if (down) heldMouse_.insert(code);
      else heldMouse_.erase(code);
      break;
    case Source::Pad:
      if (down) heldPad_.insert(code);
      else heldPad_.erase(code);
      break;
  }
  // A named button is held while any of its sources is.
  for (auto& [name, b] : bindings_.buttons) {
    bool now = std::any_of(b.keys.begin(), b.keys.end(), [&](SDL_Scancode s) { return heldKeys_.count(s) > 0; }) ||
               std::any_of(b.mouse.begin(), b.mouse.end(), [&](int m) { return heldMouse_.count(m) > 0; }) ||
               std::any_of(b.pad.begin(), b.pad.end(), [&](SDL_GameControllerButton p) { return heldPad_.count(p) > 0; });
    // The first lookup creates the entry as false. Input hears of changes only, so a second key
    // bound to the same button neither presses it again nor, when lifted alone, releases it.
    bool& was = buttonState_[name];
    if (now != was) {
      was = now;
      input_.setButton(name, now);
    }
  }
  // Axes read keys and sticks but no mouse or pad buttons; stick events call updateAxes
  // themselves.
  if (kind == Source::Key) updateAxes();
}

void SdlInputMapper::updateAxes() {
  for (auto& [name, a] : bindings_.axes) {
    auto any = [&](const std::vector<SDL_Scancode>& v) {
      return std::any_of(v.begin(), v.end(), [&](SDL_Scancode s) { return heldKeys_.count(s) > 0; });
    };
    // Both directions held cancel out, as does neither; then the stick decides.
    float value = (any(a.positive) ? 1.0f : 0.0f) - (any(a.negative) ? 1.0f : 0.0f);
    if (value == 0 && a.pad != SDL_CONTROLLER_AXIS_INVALID) value = stick(a.pad) * (a.invertPad ? -1.0f : 1.0f);
    input_.setAxis(name, value);
  }
}

void SdlInputMapper::handleFinger(const SDL_TouchFingerEvent& f, bool down, bool up) {
  // Touch coordinates are 0..1 of the window, y down.
  const Vector2 pos{f.x * drawable_.x, std::clamp((1.0f - f.y) * drawable_.y, 0.0f, drawable_.y - 1.0f)};
  auto it = fingers_.find(f.fingerId);
  // A repeated down event for a known finger skips this block and is handled as motion.
  if (down && it == fingers_.end()) {
    // Finds the smallest free id: with 0 and 2 in use, 0 is found taken, then 1 is free and the
    // break leaves the loop before ++id can run.
    int id = 0;
    for (bool taken = true; taken; ++id) {
      taken = false;
      for (auto& [fid, pid] : fingers_)
        if (pid == id) taken = true;
      if (!taken) break;
    }
    it = fingers_.emplace(f.fingerId, id).first;
    if (!hasPrimary_) {
      hasPrimary_ = true;
      primaryFinger_ = f.fingerId;
      input_.setMousePosition(pos);
      input_.setMouseButton(0, true);
    }
  }
  if (it == fingers_.end()) return;  // motion or lift of a finger we never saw go down
  input_.setPointer(it->second, pos, !up);
  // Lifting the primary finger ends the mouse press even if others still touch; those do not take
  // over, but the next new finger down becomes primary.
  if (hasPrimary_ && primaryFinger_ == f.fingerId) {
    input_.setMousePosition(pos);
    if (up) {
      input_.setMouseButton(0, false);
      hasPrimary_ = false;
    }
  }
  // Erased last, as the pointer id is read through this iterator above.
  if (up) fingers_.erase(it);
}

void SdlInputMapper::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, as the key is already held.
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      const Key k = bindings_.engineKey(e.key.keysym.scancode);
      if (k != Key::None) input_.setKey(k, down);
      setSource(Source::Key, e.key.keysym.scancode, down);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // SDL numbers middle 2 and right 3, so the engine's order needs this mapping; further
      // buttons are ignored.
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (b < 0) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      input_.setMousePosition(toEnginePixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      input_.setMouseButton(b, down);
      setSource(Source::Mouse, b, down);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input_.setMousePosition(toEnginePixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      const float s = bindings_.mouseSensitivity;
      input_.addMouseMotion(static_cast<float>(e.motion.xrel) * s, -static_cast<float>(e.motion.yrel) * s);
      break;
    }
    case SDL_FINGERDOWN: handleFinger(e.tfinger, true, false); break;
    case SDL_FINGERMOTION: handleFinger(e.tfinger, false, false); break;
    case SDL_FINGERUP: handleFinger(e.tfinger, false, true); break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // On removal `which` is the joystick's instance id, while on arrival it was a device index,
      // hence the search through the open pads.
      for (auto it = pads_.begin(); it != pads_.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          pads_.erase(it);
          break;
        }
      // What the pad held is let go.
      padAxes_.clear();
      // Loops over a copy, since setSource erases from heldPad_ and would invalidate the iterator.
      for (int b : std::set<int>(heldPad_)) setSource(Source::Pad, b, false);
      updateAxes();
      break;
    case SDL_CONTROLLERAXISMOTION:
      // The raw range is -32768 to 32767, so the lowest value lands just under -1 before the
      // clamp.
      padAxes_[e.caxis.axis] = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      updateAxes();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      setSource(Source::Pad, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      if (auto it = bindings_.padKeys.find(static_cast<SDL_GameControllerButton>(e.cbutton.button));
          it != bindings_.padKeys.end())
        input_.setKey(it->second, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Input is released before the callback, so a focus listener already sees nothing held.
        releaseAll();
        if (onFocusChanged) onFocusChanged(false);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        if (onFocusChanged) onFocusChanged(true);
      }
      break;
    default: break;
  }
}

void SdlInputMapper::frame(float dt) {
  // Scaling by dt makes the turn depend on how long the stick is held, not on the frame rate.
  const float lx = stick(bindings_.lookX), ly = stick(bindings_.lookY);
  // Stick y grows downwards; looking up is positive "Mouse Y".
  if (lx != 0 || ly != 0) input_.addMouseMotion(lx * bindings_.lookSpeed * dt, -ly * bindings_.lookSpeed * dt);
}

void SdlInputMapper::releaseAll() {
  heldKeys_.clear();
  heldMouse_.clear();
  heldPad_.clear();
  padAxes_.clear();
  // Must match the released Input: an entry left true would make the next press look unchanged,
  // and setSource would not report it.
  for (auto& [name, held] : buttonState_) held = false;
  // Fingers still on the glass are forgotten, so their motion is ignored until they touch down
  // again.
  fingers_.clear();
  hasPrimary_ = false;
  input_.releaseAll();
  for (auto& [name, a] : bindings_.axes) input_.setAxis(name, 0);
}

}  // namespace quench
