/*
 * Turns input events into one steady snapshot per frame. The setters only record pending values,
 * which may change many times between frames; beginFrame() samples them and finds pressed and
 * released edges by comparing them with the last snapshot. The getters read that snapshot, so
 * their answers change only in beginFrame() or when hold(true) sets blocked_. That flag hides the
 * input from the getters while sampling goes on underneath, which is how beginFrame() can tell
 * when to lift it.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>

namespace quench {
namespace {

// Indexed by the numeric value of Key, so the order must match the enum; the static_assert below
// catches a wrong count but not two swapped names.
const char* const kKeyNames[] = {
    "none", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "up", "down", "left",
    "right", "space", "escape", "enter", "tab", "backspace", "left shift", "left ctrl", "f1", "f2", "f3", "f4",
    "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));


}  // namespace

// An unknown or empty name gives nullopt, and so does "none", because the search starts at index
// 1.
std::optional<Key> keyFromName(std::string_view name) {
  std::string lower(name);
  // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "return") lower = "enter";
  if (lower == "esc") lower = "escape";
  for (size_t i = 1; i < std::size(kKeyNames); ++i)
    if (lower == kKeyNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

const char* keyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }

Input::Input() {
  for (const char* axis : {"Horizontal", "Vertical"}) axes_[axis] = 0;
}

// An input held at the last sample that goes up and down again before the next one shows no edge,
// since only the final pending value is compared.
void Input::feed(State& s, bool down) {
  // A press and release between two frames still counts as a press this frame.
  if (down && !s.pending && !s.held) s.tapPending = true;
  s.pending = down;
}

void Input::sample(State& s) {
  bool was = s.held;
  bool now = s.pending;
  if (s.tapPending && !now && !was) {
    s.held = false;
    s.pressed = true;
    s.released = false;
    // Releases next frame.
    s.tapPending = false;
    s.pending = false;
    return;
  }
  s.tapPending = false;
  // Down for frames 1 and 2, then up: pressed in 1, held in 1 and 2, released in 3.
  s.pressed = now && !was;
  s.released = !now && was;
  s.held = now;
}

void Input::beginFrame() {
  // Sampling a key at rest (nothing pending, held or changing) leaves it at rest, so while
  // every key is, the frame skips them all.
  if (keysStirring_) {
    // Cleared first, then set again by any key not yet at rest; a key just released needs one more
    // pass to drop its released edge.
    keysStirring_ = false;
    for (State& s : keys_) {
      sample(s);
      keysStirring_ |= s.pending || s.held || s.pressed || s.released || s.tapPending;
    }
  }
  for (auto& [name, s] : buttons_) sample(s);
  for (State& s : mouseButtons_) sample(s);
  for (auto& [name, value] : pendingAxes_) axes_[name] = value;
  pendingAxes_.clear();
  mouseMotionX_ = pendingMotionX_;
  mouseMotionY_ = pendingMotionY_;
  pendingMotionX_ = pendingMotionY_ = 0;
  mousePosition_ = pendingMouse_;

  // Pointers: keep each pending one, note edges against the previous frame.
  std::vector<Pointer> next;
  for (PendingPointer& pending : pendingPointers_) {
    Pointer p = pending.pointer;
    // pointers_ still holds the previous frame here, so it is replaced only after the loop.
    auto prev = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& o) { return o.id == p.id; });
    bool wasDown = prev != pointers_.end() && prev->down;
    // A finger that went down and up between two frames is a press and a release at once.
    p.pressedThisFrame = (p.down && !wasDown) || (!p.down && pending.unsampledPress);
    p.releasedThisFrame = !p.down && (wasDown || pending.unsampledPress);
    pending.unsampledPress = false;
    next.push_back(p);
  }
  pointers_ = std::move(next);
  // Released pointers are reported for one frame, then dropped.
  std::erase_if(pendingPointers_, [](const PendingPointer& p) { return !p.pointer.down; });

  // Must follow all the sampling above. A finger lifted in frame 10 is still listed as released
  // then, so the block stays; frame 11 has no pointers and lifts it.
  if (releasing_ && !anythingActive()) {
    blocked_ = false;
    releasing_ = false;
  }
}

void Input::hold(bool held) {
  if (held) {
    blocked_ = true;
    // Taking hold again cancels a release that is still waiting.
    releasing_ = false;
  } else if (blocked_) {
    releasing_ = true;
  }
}

bool Input::anythingActive() const {
  auto active = [](const State& s) { return s.held || s.pressed || s.released; };
  for (const State& s : keys_)
    if (active(s)) return true;
  for (const auto& [name, s] : buttons_)
    if (active(s)) return true;
  for (const State& s : mouseButtons_)
    if (active(s)) return true;
  // Axes are left out: a stick resting off-centre would keep the game locked out for good.
  return !pointers_.empty();
}

// Changes pending state only: what is held now comes up, with its released edge, at the next
// beginFrame(). Axes keep their values.
void Input::releaseAll() {
  for (State& s : keys_) s.pending = false;
  for (auto& [name, s] : buttons_) s.pending = false;
  for (State& s : mouseButtons_) s.pending = false;
  for (PendingPointer& p : pendingPointers_) p.pointer.down = false;
}

const Input::State* Input::button(std::string_view name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

bool Input::getButton(std::string_view name) const {
  auto* s = button(name);
  return !blocked_ && s && s->held;
}
bool Input::getButtonDown(std::string_view name) const {
  auto* s = button(name);
  return !blocked_ && s && s->pressed;
}
bool Input::getButtonUp(std::string_view name) const {
  auto* s = button(name);
  return !blocked_ && s && s->released;
}

float Input::getAxis(std::string_view name) const {
  if (blocked_) return 0.0f;
  if (name == "Mouse X") return mouseMotionX_;
  if (name == "Mouse Y") return mouseMotionY_;
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::getMouseButton(int b) const { return !blocked_ && b >= 0 && b < 3 && mouseButtons_[b].held; }
bool Input::getMouseButtonDown(int b) const { return !blocked_ && b >= 0 && b < 3 && mouseButtons_[b].pressed; }
bool Input::getMouseButtonUp(int b) const { return !blocked_ && b >= 0 && b < 3 && mouseButtons_[b].released; }

void Input::setKey(Key k, bool down) {
  if (k == Key::None || k == Key::Count) return;
  feed(keys_[idx(k)], down);
  keysStirring_ = true;
}
void Input::setButton(std::string_view name, bool down) {
  // Looking up by string_view first builds a string only for a name not fed before.
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), State{}).first;
  feed(it->second, down);
}
void Input::setAxis(std::string_view name, float value) {
  if (name == "Mouse X") {
    pendingMotionX_ = value;
  } else if (name == "Mouse Y") {
    pendingMotionY_ = value;
  } else {
    // Clamped, so 1.5 is stored as 1; the mouse motions above are not.
    pendingAxes_[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
  }
}
void Input::addMouseMotion(float dx, float dy) {
  // Adds up all motion since the last frame, whereas setAxis() replaces it.
  pendingMotionX_ += dx;
  pendingMotionY_ += dy;
}
void Input::setMouseButton(int b, bool down) {
  if (b >= 0 && b < 3) feed(mouseButtons_[b], down);
}
void Input::setPointer(int id, Vector2 position, bool down) {
  auto it = std::find_if(pendingPointers_.begin(), pendingPointers_.end(),
                         [&](const PendingPointer& p) { return p.pointer.id == id; });
  if (it == pendingPointers_.end()) {
    // A release for an id that is not being tracked has no press to end.
    if (!down) return;
    pendingPointers_.push_back(PendingPointer{Pointer{id, position, true, false, false}, true});
  } else {
    if (down && !it->pointer.down) it->unsampledPress = true;
    it->pointer.position = position;
    it->pointer.down = down;
  }
}

}  // namespace quench
