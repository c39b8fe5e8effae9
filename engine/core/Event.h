#pragma once
// A static multicast event:
//
//   static inline Event<bool> OnSHoot;
//   OnSHoot.add(this, &Gun::Shoot);     // in onEnable
//   OnSHoot.remove(this, &Gun::Shoot);  // in onDisable
//   OnSHoot.raise(true);
//
// Handlers run in subscription order. A handler removed while the event is being raised is not
// called afterwards in that raise; one added during a raise is first called by the next raise.
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace quench {

template <class... Args>
class Event {
 public:
  using HandlerId = uint64_t;

  template <class T>
  HandlerId add(T* target, void (T::*member)(Args...)) {
    auto h = std::make_shared<Handler>();
    h->fn = [target, member](Args... a) { (target->*member)(a...); };
    h->target = target;
    h->targetType = typeid(T);
    static_assert(sizeof(member) <= sizeof(h->memberBytes));
    std::memcpy(h->memberBytes, &member, sizeof(member));
    h->memberSize = sizeof(member);
    return push(std::move(h));
  }
  HandlerId add(std::function<void(Args...)> fn) {
    auto h = std::make_shared<Handler>();
    h->fn = std::move(fn);
    return push(std::move(h));
  }

  // Removes the first handler added with this target and member; false if there is none.
  template <class T>
  bool remove(T* target, void (T::*member)(Args...)) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      Handler& h = **it;
      if (h.target == target && h.targetType == typeid(T) && h.memberSize == sizeof(member) &&
          std::memcmp(h.memberBytes, &member, sizeof(member)) == 0) {
        erase(it);
        return true;
      }
    }
    return false;
  }
  bool remove(HandlerId id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if ((*it)->id == id) {
        erase(it);
        return true;
      }
    return false;
  }

  void raise(Args... args) {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& h : snapshot)
      if (h->subscribed) h->fn(args...);
  }

  size_t handlerCount() const { return handlers_.size(); }
  void clear() {
    for (auto& h : handlers_) h->subscribed = false;
    handlers_.clear();
  }

 private:
  struct Handler {
    std::function<void(Args...)> fn;
    const void* target = nullptr;
    std::type_index targetType = typeid(void);
    unsigned char memberBytes[2 * sizeof(void*)] = {};
    size_t memberSize = 0;
    HandlerId id = 0;
    bool subscribed = true;
  };
  HandlerId push(std::shared_ptr<Handler> h) {
    h->id = ++nextId_;
    handlers_.push_back(std::move(h));
    return nextId_;
  }
  void erase(typename std::vector<std::shared_ptr<Handler>>::iterator it) {
    (*it)->subscribed = false;
    handlers_.erase(it);
  }

  std::vector<std::shared_ptr<Handler>> handlers_;
  HandlerId nextId_ = 0;
};

}  // namespace quench
