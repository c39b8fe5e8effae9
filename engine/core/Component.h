#pragma once
#include <memory>
#include <new>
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
  // Inline, defined with GameObject (GameObject.h): every behaviour reads them each frame.
  inline Transform& transform() const;
  inline World& world() const;
  const ComponentType& type() const { return *type_; }
  bool isBeingDestroyed() const { return destroying_; }

  template <class T>
  T* getComponent() const;

  // Every delete of a component comes here: one made by makeComponent goes back to its type's
  // pool, any other to the general heap it came from.
  static void operator delete(Component* c, std::destroying_delete_t);

 private:
  friend class GameObject;
  friend class World;
  template <class T, class... Args>
  friend std::unique_ptr<T> makeComponent(Args&&... args);
  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool destroying_ = false;
  bool pooled_ = false;  ///< in a slot of its type's ComponentPool
};

}  // namespace quench
