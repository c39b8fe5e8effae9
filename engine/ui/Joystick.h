#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace quench {

// An on-screen stick: while a finger holds its area, the finger's offset from the area's
// centre, over `radius`, is fed to the input axes (each -1..1, the pair at most 1 long), and
// the handle follows the finger. Letting go (or the stick going away) feeds 0 and re-centres
// the handle. Behaviours read the axes as from a keyboard or a game pad, from the next frame.
class Joystick final : public Behaviour, public PointerHandler {
 public:
  Ref<RectTransform> handle;  ///< the knob, moved by the stick; optional
  float radius = 0;           ///< (canvas units) full deflection; 0: half the area's smaller side
  float deadZone = 0;         ///< 0..1 of the radius within which the stick reads 0
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  Vector2 value() const { return value_; }
  bool isHeld() const { return pointer_ != kNone; }

  bool handlesPress() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void pointerMove(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;
  void onDisable() override { release(); }

 private:
  static constexpr int kNone = 1 << 30;
  void follow(Vector2 screenPx);
  void release();
  void feed(Vector2 v);

  int pointer_ = kNone;
  Vector2 value_;
  Vector2 handleHome_;  ///< (units) the handle's anchored position at rest
};

}  // namespace quench
