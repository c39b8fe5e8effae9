#pragma once
#include "engine/core/Object.h"
#include "engine/render/RenderStats.h"

namespace quench {

class Component;
class GameObject;
class World;
struct FieldInfo;
struct ValueOps;

// The developer's window onto a running world (F1): the scene tree, the game's static state
// (described holders such as the mission fields), the selected object's
// components with their described fields (bool, int, float, string, vectors, rotations,
// colours and enums edited live; references and assets shown), frame time, object count and
// draw calls. Draws into the current Dear ImGui frame.
class LiveEditor {
 public:
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  void toggle() { visible_ = !visible_; }

  void draw(World& world, const RenderStats& lastFrame, float frameSeconds);
  GameObject* selected() const;
  void select(const GameObject* object);
  // What follows an edit of a component's field in the window (the widget has already written
  // the new value in place): the component hears of it, as after a scene load or a script set.
  void fieldEdited(Component& component, const FieldInfo& field);

 private:
  void drawTree(GameObject& object);
  void drawStatics();
  void drawComponent(Component& component, int index);
  bool drawValue(const char* label, const ValueOps& ops, void* value, const FieldInfo* hints);

  bool visible_ = false;
  ObjectId selected_;
  float smoothedFrame_ = 0;  ///< (s) frame time, smoothed for reading
};

}  // namespace quench
