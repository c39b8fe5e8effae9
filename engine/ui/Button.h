#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiCall.h"

namespace quench {

enum class ButtonTransition { None, ColorTint };

// A control that calls its operations when used: onPressed when a finger goes down on it,
// onReleased when the last finger lifts (also when it slides off, or the button goes away
// while held), onClick when a finger lifts over it: a tap. Each is a UiCall set in the
// scene; code can also listen through the events below. A button that is not interactable
// (or disabled, or on an inactive object) ignores fingers, keys and script taps.
class Button final : public Behaviour, public PointerHandler, public PointerTarget {
 public:
  // The pointer id that script and test taps use, apart from every real finger and the mouse.
  static constexpr int kScriptPointer = -2;

  bool interactable = true;
  ButtonTransition transition = ButtonTransition::ColorTint;
  // The graphic tinted by the button's state; without one, the first graphic on its object.
  // Set in the scene, or at run time through setTargetGraphic.
  Ref<Graphic> targetGraphic;
  void setTargetGraphic(Graphic* graphic);
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.961f, 0.961f, 0.961f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

  UiCall onClick;
  UiCall onPressed;
  UiCall onReleased;

  // Raised after the scene-set call of the same name.
  Event<> clicked;
  Event<> pressed;
  Event<> released;

  // --- tapping as a finger would (scripts, tests) ---
  // A whole tap: pressed, released, clicked. False if the button ignored it.
  bool click();
  // The script runner's `press`, `release` and `click` (PointerTarget): a finger down and held,
  // that finger up (released, no tap), and the tap itself.
  void pointerDown() override { press(kScriptPointer); }
  void pointerUp() override { lift(kScriptPointer, false); }
  void pointerClick() override;

  // Enabled, active and interactable.
  bool isInteractable() const;
  bool isPressed() const { return !pressedBy_.empty(); }
  bool isSelected() const { return selected_; }
  // The tint for the current state (normal, pressed, selected or disabled).
  Color currentTint() const;

  // --- from the event system ---
  bool press(int pointerId);
  // `inside`: lifted over this button. Returns false if that pointer was not down on it.
  bool lift(int pointerId, bool inside);
  void setSelected(bool selected) { selected_ = selected; }

  bool handlesPress() const override { return true; }
  void pointerDown(const PointerEvent& e) override { press(e.pointerId); }
  void pointerUp(const PointerEvent& e, bool inside) override { lift(e.pointerId, inside); }

  void awake() override;
  void onDisable() override;

 private:
  void bindTarget();
  std::vector<int> pressedBy_;
  bool selected_ = false;
};

}  // namespace quench
