#pragma once
// A multicast event, static or a member:
//
//   static inline Event<bool> OnSHoot;
//   subscribe(OnSHoot, &Gun::Shoot);    // a behaviour, once (see Behaviour::subscribe)
//   OnSHoot.raise(true);
//
// Behaviours subscribe through Behaviour::subscribe, which adds the handler while the
// behaviour is enabled and drops it when it is disabled or destroyed. add/remove by hand are
// for plain objects and tests.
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

  Event() = default;
  // A copy starts with no handlers: handlers belong to the event they were added to.
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }
  ~Event() { clear(); }

  // Expires when the event is destroyed, so an owner of a handler id can tell whether the
  // event is still there to remove it from.
  std::weak_ptr<const void> lifetime() const { return alive_; }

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
  std::shared_ptr<const void> alive_ = std::make_shared<char>(0);
};

}  // namespace quench
