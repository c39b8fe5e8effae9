#pragma once
#include <type_traits>

#include "engine/core/Object.h"

namespace quench {

// A non-owning, generation-checked reference to an object or component. Reads as empty
// (nullptr) once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    Object* o = Object::resolve(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return get() == p; }

  ObjectId id() const { return id_; }
  void reset() { id_ = ObjectId{}; }

 private:
  ObjectId id_;
};

}  // namespace quench
