#pragma once
#include <cstdint>

namespace quench {

// A generation-checked reference to an engine object. Zero is null; an id whose object has been
// destroyed resolves to nothing, so holders never see a dangling pointer.
struct ObjectId {
  uint32_t index = 0;       ///< slot in the registry, 1-based (0 = none)
  uint32_t generation = 0;  ///< bumped every time the slot is reused
  constexpr bool isNull() const { return index == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

// Base of everything a reference may point at (scene objects and their components). Registers
// itself on construction and unregisters on destruction; not copyable, since identity is unique.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

  // The live object behind `id`, or nullptr if it was destroyed (or is being destroyed). Inline:
  // every Ref read comes through here, many times a frame per behaviour.
  static Object* resolve(ObjectId id);
  // Number of live objects, for the inspector and leak checks in tests.
  static uint32_t liveCount();

 protected:
  // Called by the world when destruction is decided, so references read empty at once even
  // though the memory is released a moment later.
  void retireId();

 private:
  ObjectId id_;
};

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// Where the registry's slots are now (they move when the registry grows). Main thread only.
struct ObjectSlotView {
  const ObjectSlot* slots = nullptr;
  uint32_t count = 0;
};
extern constinit ObjectSlotView objectSlotView;
}  // namespace detail

inline Object* Object::resolve(ObjectId id) {
  // The null id needs no test of its own: slot 0 never holds an object, and its generation (1)
  // never equals the null id's (0).
  if (id.index >= detail::objectSlotView.count) return nullptr;
  const detail::ObjectSlot& s = detail::objectSlotView.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace quench
