/*
 * Keeps the list of pointers holding the button and turns its changes into calls and events.
 * Pressing adds a pointer, lifting removes it, and only the first press and the last lift are
 * announced, while each lift inside may be a tap. The tint is worked out from the same state
 * whenever it is asked for.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

QUENCH_COMPONENT(Button) {
  type.field("interactable", &Button::interactable);
  type.field("transition", &Button::transition).names({"None", "ColorTint"});
  type.field("targetGraphic", &Button::targetGraphic);
  type.field("normalColor", &Button::normalColor);
  type.field("pressedColor", &Button::pressedColor);
  type.field("selectedColor", &Button::selectedColor);
  type.field("disabledColor", &Button::disabledColor);
  type.field("onClick", &Button::onClick);
  type.field("onPressed", &Button::onPressed);
  type.field("onReleased", &Button::onReleased);
  type.method("Click", &Button::click);
}

void Button::awake() { bindTarget(); }

void Button::bindTarget() {
  // A graphic set in the scene wins over the one found on this object.
  if (!targetGraphic) targetGraphic = getComponent<Graphic>();
  if (Graphic* g = targetGraphic.get()) g->setTintSource(this);
}

void Button::setTargetGraphic(Graphic* graphic) {
  // The old graphic must drop this button, or it would keep following its tint.
  if (Graphic* old = targetGraphic.get()) old->setTintSource(nullptr);
  targetGraphic = graphic;
  if (graphic) graphic->setTintSource(this);
}

bool Button::isInteractable() const { return interactable && isActiveAndEnabled(); }

Color Button::currentTint() const {
  if (transition == ButtonTransition::None) return Color::white();
  // The order is the priority: disabled beats pressed, and pressed beats selected.
  if (!isInteractable()) return disabledColor;
  if (isPressed()) return pressedColor;
  if (selected_) return selectedColor;
  return normalColor;
}

bool Button::press(int pointerId) {
  if (!isInteractable()) return false;
  // A repeated press by the same pointer succeeds silently, so one lift is enough to undo it.
  if (std::find(pressedBy_.begin(), pressedBy_.end(), pointerId) != pressedBy_.end()) return true;
  pressedBy_.push_back(pointerId);
  if (pressedBy_.size() == 1) {
    onPressed.invoke(*this, "onPressed");
    pressed.raise();
  }
  return true;
}

bool Button::lift(int pointerId, bool inside) {
  auto it = std::find(pressedBy_.begin(), pressedBy_.end(), pointerId);
  if (it == pressedBy_.end()) return false;
  pressedBy_.erase(it);
  // A held control is always let go, even if it stopped being interactable meanwhile, so
  // nothing stays held; only the tap needs the button to be usable.
  if (pressedBy_.empty()) {
    onReleased.invoke(*this, "onReleased");
    released.raise();
  }
  // Runs for each finger: with two held, lifting the first inside clicks without a release;
  // lifting the second releases, then clicks.
  if (inside) pointerClick();
  return true;
}

bool Button::click() {
  if (!press(kScriptPointer)) return false;
  lift(kScriptPointer, true);
  return true;
}

void Button::pointerClick() {
  if (!isInteractable()) return;
  onClick.invoke(*this, "onClick");
  clicked.raise();
}

void Button::onDisable() {
  if (pressedBy_.empty()) return;
  // Emptied before the calls, so they see the button as not pressed and a later lift finds no
  // pointer and can't tap.
  pressedBy_.clear();
  onReleased.invoke(*this, "onReleased");
  released.raise();
}

}  // namespace quench
