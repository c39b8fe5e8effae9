#pragma once
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace quench {

class Button;
class Component;
class PointerHandler;
class UiLayout;
class UiSystem;
class World;

// Turns pointers and keys into UI actions, once a frame (run by the UiSystem).
//
// Pointers: every finger of Input::pointers() at once, or, while no finger is down, the mouse
// (primary button, pointer id kMousePointer; with touches the platform reports the first
// finger as the mouse too). A pointer going down on the topmost raycast-target graphic presses
// the control that handles it (see PointerHandler); lifting over the same control taps it.
//
// Keyboard and game pad: a current selection among interactable buttons. Arrow keys (or the
// named buttons "Navigate Up", "Navigate Down", "Navigate Left", "Navigate Right") move it to
// the nearest button that way; Tab moves to the next in drawing order, Shift+Tab to the
// previous; Enter (or the named button "Submit") taps the selected button. With nothing
// selected, the first move selects the first button of the topmost canvas that has any.
class EventSystem {
 public:
  static constexpr int kMousePointer = -1;
  static constexpr float kDragThreshold = 10;  ///< (px) a pointer must move this far to drag

  void process(World& world, UiSystem& ui);

  GameObject* currentSelected() const { return selected_.get(); }
  // Null clears the selection.
  void setSelected(GameObject* object);

  // The pointer went down on a UI graphic and is still held (so game controls may ignore it).
  bool isPointerOverUi(int pointerId) const;

 private:
  struct Track {
    Ref<Component> press;
    Ref<Component> drag;
    Vector2 pressPosition;
    Vector2 lastPosition;
    bool dragging = false;
    bool overUi = false;
    bool seen = false;  ///< reported this frame
  };
  struct Sample {
    int id;
    Vector2 position;
    bool down, pressed, released;
  };

  void handlePointer(const Sample& s, UiSystem& ui, World& world);
  void navigate(World& world, UiSystem& ui);
  void moveSelection(const UiLayout& layout, Vector2 direction);
  void stepSelection(const UiLayout& layout, bool backwards);
  Component* findHandler(const GameObject* from, bool press) const;

  std::map<int, Track> tracks_;
  Ref<GameObject> selected_;
  Ref<Button> selectedButton_;
};

}  // namespace quench
