#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace quench {

class GameObject;
class Transform;
class World;
struct ComponentType;

// Anything attached to a scene object. Components are created by their object
// (GameObject::addComponent) and live as long as it does, unless destroyed alone.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const ComponentType& type() const { return *type_; }
  bool isBeingDestroyed() const { return destroying_; }

  template <class T>
  T* getComponent() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool destroying_ = false;
};

}  // namespace quench
