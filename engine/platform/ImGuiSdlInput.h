#pragma once
#include <SDL.h>

#include "engine/math/Vector2.h"

namespace quench {

// Feeds Dear ImGui's input (for the inspector) from SDL events: mouse in drawable pixels,
// wheel, keys for text editing and typed text.
class ImGuiSdlInput {
 public:
  // Sets up ImGui's key map; the ImGui context must be current.
  static void init();
  static void handle(const SDL_Event& e, Vector2 windowSize, Vector2 drawableSize);
  // Whether ImGui wants the mouse / keyboard this frame (over an inspector window).
  static bool wantsMouse();
  static bool wantsKeyboard();
};

}  // namespace quench
