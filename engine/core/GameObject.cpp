#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Tags.h"
#include "engine/core/World.h"

namespace quench {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  auto t = makeComponent<Transform>();
  transform_ = t.get();
  t->owner_ = this;
  t->type_ = &typeOf<Transform>();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go first (newest first), the transform last.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

bool GameObject::setTag(std::string_view tag) {
  if (!tagIndex(tag)) {
    Log::error("Tag \"" + std::string(tag) + "\" on \"" + name_ +
               "\" is not in the tag list; the object keeps \"" + tag_ + "\".");
    return false;
  }
  if (tag_ == tag) return true;
  std::string old = tag_;
  tag_ = std::string(tag);
  world_->indexTag(*this, old);
  return true;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->refreshActivation(*this);
}

std::string GameObject::path() const {
  // Sized first and filled from the end: prepending name by name copies the whole tail at each
  // level, which made paths deep in a hierarchy cost the square of their depth.
  size_t size = 0;
  for (const Transform* t = transform_; t; t = t->parent()) size += 1 + t->gameObject().name().size();
  std::string p(size, '/');
  size_t end = size;
  for (const Transform* t = transform_; t; t = t->parent()) {
    const std::string& name = t->gameObject().name();
    end -= name.size();
    p.replace(end, name.size(), name);
    --end;  // the '/' before this name is already there
  }
  return p;
}

Component* GameObject::addComponent(const ComponentType& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  Component* raw = c.get();
  attach(std::move(c), type);
  return raw;
}

void GameObject::attach(std::unique_ptr<Component> c, const ComponentType& type) {
  c->owner_ = this;
  c->type_ = &type;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (auto* b = dynamic_cast<Behaviour*>(raw)) world_->syncBehaviour(*b);
}

}  // namespace quench
