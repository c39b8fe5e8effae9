#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace quench {
namespace {

using detail::ObjectSlot;

// Main-thread only, like every engine object.
struct Registry {
  std::vector<ObjectSlot> slots{ObjectSlot{}};  // slot 0 is the null id
  std::vector<uint32_t> freeList;
  uint32_t live = 0;
};

// Never destroyed: objects held in statics may outlive every other static at exit.
Registry& registry() {
  static Registry* r = new Registry;
  return *r;
}

}  // namespace

constinit detail::ObjectSlotView detail::objectSlotView;

Object::Object() {
  Registry& r = registry();
  uint32_t index;
  if (!r.freeList.empty()) {
    index = r.freeList.back();
    r.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(ObjectSlot{});
    detail::objectSlotView = {r.slots.data(), static_cast<uint32_t>(r.slots.size())};
  }
  r.slots[index].object = this;
  id_ = ObjectId{index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() { retireId(); }

void Object::retireId() {
  if (id_.isNull()) return;
  Registry& r = registry();
  ObjectSlot& s = r.slots[id_.index];
  assert(s.object == this);
  s.object = nullptr;
  ++s.generation;
  r.freeList.push_back(id_.index);
  --r.live;
  id_ = ObjectId{};
}

uint32_t Object::liveCount() { return registry().live; }

}  // namespace quench
