#pragma once
// A behaviour's hold on one event handler. The behaviour declares it once
// (Behaviour::subscribe); the world connects it each time the behaviour becomes enabled and
// active and disconnects it when the behaviour is disabled, deactivated or destroyed. The
// handler reaches its behaviour through a generation-checked reference, and the subscription
// watches the event's lifetime, so neither side is left holding a dangling pointer.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace quench {

class Subscription {
 public:
  virtual ~Subscription() = default;
  virtual void connect() = 0;
  virtual void disconnect() = 0;
  // The event is gone (a member event of a destroyed component).
  virtual bool expired() const = 0;
  // Whether this subscription already stands for `key` (the event and member it was made for).
  bool matches(const void* eventKey, const void* memberBytes, size_t memberSize) const {
    return eventKey_ == eventKey && memberSize_ == memberSize && memberSize <= sizeof(memberBytes_) &&
           std::memcmp(memberBytes_, memberBytes, memberSize) == 0;
  }

 protected:
  void setKey(const void* eventKey, const void* memberBytes, size_t memberSize) {
    eventKey_ = eventKey;
    memberSize_ = memberSize <= sizeof(memberBytes_) ? memberSize : 0;
    if (memberSize_) std::memcpy(memberBytes_, memberBytes, memberSize_);
  }

 private:
  const void* eventKey_ = nullptr;
  unsigned char memberBytes_[2 * sizeof(void*)] = {};
  size_t memberSize_ = 0;
};

template <class... Args>
class EventSubscription final : public Subscription {
 public:
  EventSubscription(Event<Args...>& event, std::function<void(Args...)> handler)
      : event_(&event), lifetime_(event.lifetime()), handler_(std::move(handler)) {}
  ~EventSubscription() override { disconnect(); }

  void connect() override {
    if (connected_ || lifetime_.expired()) return;
    id_ = event_->add(handler_);
    connected_ = true;
  }
  void disconnect() override {
    if (!connected_) return;
    connected_ = false;
    if (!lifetime_.expired()) event_->remove(id_);
  }
  bool expired() const override { return lifetime_.expired(); }
  using Subscription::setKey;

 private:
  Event<Args...>* event_;  ///< read only while lifetime_ has not expired
  std::weak_ptr<const void> lifetime_;
  std::function<void(Args...)> handler_;
  typename Event<Args...>::HandlerId id_ = 0;
  bool connected_ = false;
};

// The subscriptions of one behaviour. Not copied with the behaviour: a copy declares its own.
class SubscriptionList {
 public:
  SubscriptionList() = default;
  SubscriptionList(const SubscriptionList&) {}
  SubscriptionList& operator=(const SubscriptionList&) { return *this; }

  Subscription* find(const void* eventKey, const void* memberBytes, size_t memberSize) const {
    for (auto& s : items_)
      if (!s->expired() && s->matches(eventKey, memberBytes, memberSize)) return s.get();
    return nullptr;
  }
  Subscription& add(std::unique_ptr<Subscription> s) {
    std::erase_if(items_, [](const std::unique_ptr<Subscription>& old) { return old->expired(); });
    return *items_.emplace_back(std::move(s));
  }
  void connectAll() {
    for (auto& s : items_) s->connect();
  }
  void disconnectAll() {
    for (auto& s : items_) s->disconnect();
  }
  void remove(const void* eventKey, const void* memberBytes, size_t memberSize) {
    std::erase_if(items_, [&](const std::unique_ptr<Subscription>& s) { return s->matches(eventKey, memberBytes, memberSize); });
  }
  void clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<Subscription>> items_;
};

}  // namespace quench
