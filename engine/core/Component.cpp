#include "engine/core/Component.h"

#include "engine/core/ComponentPool.h"
#include "engine/core/GameObject.h"

namespace quench {


void Component::operator delete(Component* c, std::destroying_delete_t) {
  const bool pooled = c->pooled_;
  // The whole object's address: the one its memory was handed out at.
  void* memory = dynamic_cast<void*>(c);
  c->~Component();
  if (pooled) {
    ComponentPool::release(memory);
  } else {
    ::operator delete(memory);
  }
}

}  // namespace quench
