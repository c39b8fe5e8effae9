#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace quench {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Main-thread only, like every engine object.
struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is the null id
  std::vector<uint32_t> freeList;
  uint32_t live = 0;
};

// Never destroyed: objects held in statics may outlive every other static at exit.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

Object::Object() {
  Registry& r = registry();
  uint32_t index;
  if (!r.freeList.empty()) {
    index = r.freeList.back();
    r.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  r.slots[index].object = this;
  id_ = ObjectId{index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() { retireId(); }

void Object::retireId() {
  if (id_.isNull()) return;
  Registry& r = registry();
  Slot& s = r.slots[id_.index];
  assert(s.object == this);
  s.object = nullptr;
  ++s.generation;
  r.freeList.push_back(id_.index);
  --r.live;
  id_ = ObjectId{};
}

Object* Object::resolve(ObjectId id) {
  if (id.isNull()) return nullptr;
  Registry& r = registry();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

uint32_t Object::liveCount() { return registry().live; }

}  // namespace quench
