#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

class World;

template <class T>
T* componentAs(Component& c);

// A scene object: a name, a tag, its own active flag, a transform and components. Created and
// destroyed only through its world.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  // Only tags of the fixed list are accepted; any other is an error line and changes nothing.
  bool setTag(std::string_view tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and all its ancestors.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  bool isBeingDestroyed() const { return destroying_; }
  bool survivesSceneLoads() const { return survivesLoads_; }
  // The path from the scene root: "/Canvas/InfoDialog".
  std::string path() const;

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = makeComponent<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), typeOf<T>());
    return ref;
  }
  // Adds a component of a described type; nullptr for abstract types.
  Component* addComponent(const ComponentType& type);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = componentAs<T>(*c); t && !c->isBeingDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = componentAs<T>(*c); t && !c->isBeingDestroyed()) out.push_back(t);
    return out;
  }
  // This object and its descendants, depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_->children())
      if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object and its ancestors, nearest first.
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  GameObject(World& world, std::string name);
  void attach(std::unique_ptr<Component> c, const ComponentType& type);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = componentAs<T>(*c); t && !c->isBeingDestroyed()) out.push_back(t);
    for (Transform* c : transform_->children()) c->gameObject().collectInChildren<T>(out, includeInactive);
  }

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool survivesLoads_ = false;
  bool pendingBuild_ = false;  ///< made inside a World::BuildScope that has not ended yet
  // The staged build (World::StageScope) it was made in, 0 for none; staged while that build is
  // the world's open one, so adopting a build unstages all its objects without touching them.
  uint32_t stageBatch_ = 0;
  size_t worldSlot_ = 0;  ///< index in the world's object list
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// `c` as a T, or nullptr; what dynamic_cast<T*> gives. A component's type record names its exact
// C++ type, so the common cases (the very type, or a type already known not to be a T) need no
// cast; the first component of each type asked about a T is cast once and the answer kept.
template <class T>
T* componentAs(Component& c) {
  if constexpr (std::is_base_of_v<Component, T>) {
    const ComponentType& want = typeOf<std::remove_const_t<T>>();
    const ComponentType& have = c.type();
    if (&have == &want) return static_cast<T*>(&c);
    const int known = have.knownCastTo(want);
    if (known == 0) return nullptr;
    T* t = dynamic_cast<T*>(&c);
    if (known < 0) have.learnCastTo(want, t != nullptr);
    return t;
  } else {
    return dynamic_cast<T*>(&c);
  }
}

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

inline Transform& Component::transform() const { return owner_->transform(); }
inline World& Component::world() const { return owner_->world(); }

}  // namespace quench
