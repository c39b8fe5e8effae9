/*
 * Raises events at behaviours that are enabled, disabled, destroyed or copied, and checks who
 * heard them and how many handlers remain. PingListener subscribes to the event shared by the
 * whole file, MemberListener to an event owned by another component. The fixture clears the shared
 * event after each test, so handler counts start from zero.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

Event<int> ping;

// Declares its subscription once and never removes it by hand.
class PingListener : public Behaviour {
 public:
  std::vector<int> heard;
  void awake() override {
    subscribe(ping, &PingListener::onPing);
    subscribe(ping, &PingListener::onPing);  // a second declaration is the same subscription
  }
  void onPing(int v) { heard.push_back(v); }
};

// Owns a member event that other behaviours subscribe to.
class Source : public Behaviour {
 public:
  Event<int> fired;
};

class MemberListener : public Behaviour {
 public:
  Ref<Source> source;
  int calls = 0;
  // Subscribes in start because the test fills in source only after addComponent has returned. It
  // must be set before the first frame, since it is dereferenced here.
  void start() override { subscribe(source->fired, &MemberListener::onFired); }
  void onFired(int) { ++calls; }
};

class SubscriptionTest : public ::testing::Test {
 protected:
  // GoogleTest calls this before the fixture's members are destroyed, so the world is still alive
  // when the handlers are dropped.
  void TearDown() override { ping.clear(); }
  testing::Harness h;
};

TEST_F(SubscriptionTest, HeardOnlyWhileEnabledAndActive) {
  GameObject& go = h.object("listener");
  auto& l = go.addComponent<PingListener>();
  h.frames(1);
  ping.raise(1);
  EXPECT_EQ(ping.handlerCount(), 1u) << "declared twice, subscribed once";
  l.setEnabled(false);
  ping.raise(2);
  l.setEnabled(true);
  ping.raise(3);
  go.setActive(false);
  ping.raise(4);
  EXPECT_EQ(ping.handlerCount(), 0u);
  go.setActive(true);
  ping.raise(5);
  // The 2 was raised while the component was disabled and the 4 while its object was inactive.
  // Neither is delivered later, when the listener comes back.
  EXPECT_EQ(l.heard, (std::vector<int>{1, 3, 5}));
}

TEST_F(SubscriptionTest, DestroyedSubscriberIsNeverCalledAgainAndLeavesNothingInTheEvent) {
  GameObject& go = h.object("listener");
  go.addComponent<PingListener>();
  h.frames(1);
  ASSERT_EQ(ping.handlerCount(), 1u);
  h.world().destroy(go);
  h.frames(1);
  EXPECT_EQ(ping.handlerCount(), 0u) << "the handler went with its behaviour, though it defines no onDisable";
  ping.raise(7);  // would call into freed memory if anything were left behind
}

TEST_F(SubscriptionTest, AMemberEventDestroyedFirstLeavesTheSubscriberSafe) {
  GameObject& src = h.object("source");
  auto& source = src.addComponent<Source>();
  GameObject& go = h.object("listener");
  auto& l = go.addComponent<MemberListener>();
  l.source = &source;
  h.frames(1);
  source.fired.raise(1);
  EXPECT_EQ(l.calls, 1);
  // The event lives inside the component that goes with this object, so the local reference named
  // source must not be used from here on.
  h.world().destroy(src);
  h.frames(1);
  go.setActive(false);  // disconnecting from an event that is gone does nothing
  go.setActive(true);
  h.frames(1);
  EXPECT_EQ(l.calls, 1);
}

TEST_F(SubscriptionTest, ACopyDeclaresItsOwn) {
  GameObject& go = h.object("listener");
  go.addComponent<PingListener>();
  h.frames(1);
  GameObject& copy = h.world().instantiate(go);
  h.frames(1);
  ping.raise(9);
  // One handler for the original and one for the copy. Each list below holds a single 9, so
  // neither listener hears the other's call.
  EXPECT_EQ(ping.handlerCount(), 2u);
  EXPECT_EQ(copy.getComponent<PingListener>()->heard, (std::vector<int>{9}));
  EXPECT_EQ(go.getComponent<PingListener>()->heard, (std::vector<int>{9}));
}

}  // namespace
}  // namespace quench
