#pragma once
#include <cstdint>
#include <vector>

namespace quench {

class World;

// The enabled components of one type on active objects, kept up to date by the components'
// own onEnable/onDisable, so that drawing never walks the scene. Holds every world's
// components; readers filter by world. Main thread only.
//
// T keeps its place in a member `int32_t activeSlot_ = -1` and the order in which it was
// enabled in `uint64_t activeOrder_` (for "the first one" rules), and befriends ActiveList<T>.
template <class T>
class ActiveList {
 public:
  static void add(T& c) {
    if (c.activeSlot_ >= 0) return;
    c.activeSlot_ = static_cast<int32_t>(items().size());
    c.activeOrder_ = ++counter();
    items().push_back(&c);
  }
  static void remove(T& c) {
    if (c.activeSlot_ < 0) return;
    auto& v = items();
    const auto slot = static_cast<size_t>(c.activeSlot_);
    v[slot] = v.back();
    v[slot]->activeSlot_ = c.activeSlot_;
    v.pop_back();
    c.activeSlot_ = -1;
  }
  // In no particular order.
  static const std::vector<T*>& all() { return items(); }
  // Which of two listed components was enabled first.
  static bool enabledBefore(const T& a, const T& b) { return a.activeOrder_ < b.activeOrder_; }

 private:
  static uint64_t& counter() {
    static uint64_t n = 0;
    return n;
  }
  static std::vector<T*>& items() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace quench
