#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace quench {

enum class Key : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Up, Down, Left, Right, Space, Escape, Enter, Tab, Backspace, LeftShift, LeftControl,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// "a", "7", "up", "space", "escape", "enter", "f1"...; case-insensitive.
std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key key);

// A finger or the mouse: position in screen pixels, origin bottom-left.
struct Pointer {
  int id = 0;
  Vector2 position;
  bool down = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

// What the player holds and pressed this frame. A backend (SDL, a script, a test) feeds the
// pending state at any time; beginFrame() turns it into this frame's state.
class Input {
 public:
  Input();

  // --- reading (behaviours) ---
  // While a layer over the game holds the input (see hold()), everything here reads as
  // untouched, except the pointer's position.
  bool getKey(Key k) const { return !blocked_ && keys_[idx(k)].held; }
  bool getKeyDown(Key k) const { return !blocked_ && keys_[idx(k)].pressed; }
  bool getKeyUp(Key k) const { return !blocked_ && keys_[idx(k)].released; }
  // Named buttons: "Fire1", "Fire2" and any other a backend feeds.
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;
  // Named axes: "Horizontal", "Vertical", "Mouse X", "Mouse Y". Unknown names read 0.
  float getAxis(std::string_view name) const;
  // Pointer button 0 is the primary (left mouse or first finger).
  bool getMouseButton(int button) const;
  bool getMouseButtonDown(int button) const;
  bool getMouseButtonUp(int button) const;
  Vector2 mousePosition() const { return mousePosition_; }
  const std::vector<Pointer>& pointers() const { return blocked_ ? noPointers_ : pointers_; }

  // --- a layer over the game (a full-screen ad) ---
  // The layer takes the player's input: from now on the game reads nothing pressed, held or
  // moved, and the layer reads the real input through raw(). Letting go takes effect at the
  // start of the first frame in which nothing is down or changing any more, so the game never
  // sees the rest of a touch that was meant for the layer.
  void hold(bool held);
  // The game reads nothing now.
  bool isHeld() const { return blocked_; }

  // What the holding layer reads: the input as the player gives it.
  class Raw {
   public:
    explicit Raw(const Input& input) : in_(input) {}
    bool getKeyDown(Key k) const { return in_.keys_[idx(k)].pressed; }
    bool getMouseButton(int button) const { return button >= 0 && button < 3 && in_.mouseButtons_[button].held; }
    bool getMouseButtonDown(int button) const {
      return button >= 0 && button < 3 && in_.mouseButtons_[button].pressed;
    }
    Vector2 mousePosition() const { return in_.mousePosition_; }
    const std::vector<Pointer>& pointers() const { return in_.pointers_; }

   private:
    const Input& in_;
  };
  Raw raw() const { return Raw(*this); }

  // --- feeding (backends) ---
  void setKey(Key k, bool down);
  void setButton(std::string_view name, bool down);
  // Axes keep their value until changed, except "Mouse X"/"Mouse Y", which are motion and
  // return to 0 after each frame unless fed again.
  void setAxis(std::string_view name, float value);
  void addMouseMotion(float dx, float dy);
  void setMouseButton(int button, bool down);
  void setMousePosition(Vector2 p) { pendingMouse_ = p; }
  void setPointer(int id, Vector2 position, bool down);

  // Samples the pending state; called by the world at the start of each frame.
  void beginFrame();
  // Forgets everything held (focus loss, scene tools).
  void releaseAll();

 private:
  struct State {
    bool pending = false, held = false, pressed = false, released = false;
    bool tapPending = false;  ///< went down and up again before the frame sampled it
  };
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  static void feed(State& s, bool down);
  static void sample(State& s);
  const State* button(std::string_view name) const;
  // Something is held, or went down or up, in this frame's state.
  bool anythingActive() const;

  std::array<State, static_cast<size_t>(Key::Count)> keys_{};
  bool keysStirring_ = false;  ///< some key may not be at rest: fed since, or not yet at rest when last sampled
  std::map<std::string, State, std::less<>> buttons_;
  std::array<State, 3> mouseButtons_{};
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, float, std::less<>> pendingAxes_;
  float pendingMotionX_ = 0, pendingMotionY_ = 0;
  float mouseMotionX_ = 0, mouseMotionY_ = 0;  ///< the "Mouse X"/"Mouse Y" axes this frame
  Vector2 mousePosition_, pendingMouse_;
  std::vector<Pointer> pointers_;
  struct PendingPointer {
    Pointer pointer;
    bool unsampledPress = false;  ///< went down since the last frame sampled it
  };
  std::vector<PendingPointer> pendingPointers_;
  bool blocked_ = false;
  bool releasing_ = false;  ///< let go of, waiting for everything to come up
  static inline const std::vector<Pointer> noPointers_;
};

}  // namespace quench
