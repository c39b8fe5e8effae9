#pragma once
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"

namespace quench {

class Collider;
struct Collision;

// Which callbacks a behaviour type defines; the world only visits those.
enum CallbackBit : uint32_t {
  kCbAwake = 1u << 0,
  kCbOnEnable = 1u << 1,
  kCbStart = 1u << 2,
  kCbUpdate = 1u << 3,
  kCbFixedUpdate = 1u << 4,
  kCbLateUpdate = 1u << 5,
  kCbOnDisable = 1u << 6,
  kCbOnDestroy = 1u << 7,
  kCbTriggerEnter = 1u << 8,
  kCbTriggerStay = 1u << 9,
  kCbTriggerExit = 1u << 10,
  kCbCollisionEnter = 1u << 11,
  kCbCollisionStay = 1u << 12,
  kCbCollisionExit = 1u << 13,
  kCbParticleCollision = 1u << 14,
  kCbOnGUI = 1u << 15,
};

// A component with an enabled flag and lifecycle callbacks. Override only what you need;
// callbacks are public so the type's description can see which ones a type defines.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const { return live_; }

  // Runs once, when the object is first active in the hierarchy (even if disabled).
  virtual void awake() {}
  virtual void onEnable() {}
  // Runs once, before the first update, in the first frame the behaviour is enabled and active.
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onCollisionStay(const Collision& /*collision*/) {}
  virtual void onCollisionExit(const Collision& /*collision*/) {}
  // A particle of another system hit this object, or a particle of this object's system hit
  // `other`.
  virtual void onParticleCollision(GameObject& /*other*/) {}
  virtual void onGUI() {}

  bool defines(CallbackBit bit) const;

  // Routines: stopped when the object is deactivated or destroyed, or by stopAllRoutines;
  // disabling only the behaviour leaves them running. Starting one on an inactive object is
  // an error line and does nothing.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Calls the described method `method` (no argument) after `delay` seconds of scaled time.
  // An unknown name is an error line in the log.
  void invoke(std::string_view method, float delay);
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;

  // Calls `member` on this behaviour whenever `event` is raised while the behaviour is enabled
  // and active. Declare it once (in awake, or where the event first becomes known); declaring
  // the same event and member again does nothing. It is dropped for good when the behaviour
  // is destroyed, and skipped while it is disabled.
  template <class T, class... Args>
  void subscribe(Event<Args...>& event, void (T::*member)(Args...));
  // The same for a handler that is not a member (it must not outlive what it captures).
  template <class... Args>
  void subscribe(Event<Args...>& event, std::function<void(Args...)> handler);
  // Drops the subscription made for `event` and `member`, if any.
  template <class T, class... Args>
  void unsubscribe(Event<Args...>& event, void (T::*member)(Args...));

 private:
  friend class World;
  friend class Scheduler;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  ///< onEnable delivered and onDisable not yet
  // Place in each of the world's per-callback lists: the type's group, and the index in it
  // (-1 when absent).
  uint32_t listGroup_[4] = {0, 0, 0, 0};
  int32_t listSlot_[4] = {-1, -1, -1, -1};
  std::vector<RoutineId> routines_;
  SubscriptionList subscriptions_;
};

template <class T, class... Args>
void Behaviour::subscribe(Event<Args...>& event, void (T::*member)(Args...)) {
  static_assert(std::is_base_of_v<Behaviour, T>, "subscribe a member of the behaviour itself");
  const void* key = &event;
  if (subscriptions_.find(key, &member, sizeof(member))) return;
  Ref<T> self(static_cast<T*>(this));
  auto s = std::make_unique<EventSubscription<Args...>>(event, [self, member](Args... a) {
    if (T* t = self.get()) (t->*member)(a...);
  });
  s->setKey(key, &member, sizeof(member));
  Subscription& added = subscriptions_.add(std::move(s));
  if (live_) added.connect();
}

template <class... Args>
void Behaviour::subscribe(Event<Args...>& event, std::function<void(Args...)> handler) {
  auto s = std::make_unique<EventSubscription<Args...>>(event, std::move(handler));
  s->setKey(&event, nullptr, 0);
  Subscription& added = subscriptions_.add(std::move(s));
  if (live_) added.connect();
}

template <class T, class... Args>
void Behaviour::unsubscribe(Event<Args...>& event, void (T::*member)(Args...)) {
  subscriptions_.remove(&event, &member, sizeof(member));
}

template <class Sig>
using BehaviourMember = Sig Behaviour::*;

// The callback bits defined by T: a member whose pointer type names Behaviour was not
// overridden anywhere between Behaviour and T.
template <class T>
constexpr uint32_t callbackMaskOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    uint32_t m = 0;
#define QUENCH_CB(member, bit, sig) \
  if constexpr (!std::is_same_v<decltype(&T::member), BehaviourMember<sig>>) m |= bit;
    QUENCH_CB(awake, kCbAwake, void())
    QUENCH_CB(onEnable, kCbOnEnable, void())
    QUENCH_CB(start, kCbStart, void())
    QUENCH_CB(update, kCbUpdate, void())
    QUENCH_CB(fixedUpdate, kCbFixedUpdate, void())
    QUENCH_CB(lateUpdate, kCbLateUpdate, void())
    QUENCH_CB(onDisable, kCbOnDisable, void())
    QUENCH_CB(onDestroy, kCbOnDestroy, void())
    QUENCH_CB(onTriggerEnter, kCbTriggerEnter, void(Collider&))
    QUENCH_CB(onTriggerStay, kCbTriggerStay, void(Collider&))
    QUENCH_CB(onTriggerExit, kCbTriggerExit, void(Collider&))
    QUENCH_CB(onCollisionEnter, kCbCollisionEnter, void(const Collision&))
    QUENCH_CB(onCollisionStay, kCbCollisionStay, void(const Collision&))
    QUENCH_CB(onCollisionExit, kCbCollisionExit, void(const Collision&))
    QUENCH_CB(onParticleCollision, kCbParticleCollision, void(GameObject&))
    QUENCH_CB(onGUI, kCbOnGUI, void())
#undef QUENCH_CB
    return m;
  }
}

}  // namespace quench
