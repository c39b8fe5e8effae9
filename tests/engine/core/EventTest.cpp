/*
 * Checks the order in which an event calls its handlers, how they are removed, and what happens
 * when a handler changes the list while the event is being raised. Listeners append their name and
 * the raised value to one shared vector, so a single comparison shows who ran and in what order.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quench {
namespace {

// The event and victim pointers are needed only by the members that change the list; a plain
// listener leaves them null.
struct Listener {
  std::vector<std::string>* out;
  std::string name;
  Event<int>* event = nullptr;
  Listener* victim = nullptr;
  void onValue(int v) { out->push_back(name + std::to_string(v)); }
  void removeVictim(int v) {
    out->push_back(name + std::to_string(v));
    event->remove(victim, &Listener::onValue);
  }
  void addLate(int v) {
    out->push_back(name + std::to_string(v));
    event->add(victim, &Listener::onValue);
  }
  void removeSelf(int v) {
    out->push_back(name + std::to_string(v));
    event->remove(this, &Listener::removeSelf);
  }
};

TEST(EventTest, RaisesInSubscriptionOrderAndRemovesByTargetAndMember) {
  std::vector<std::string> out;
  Event<int> e;
  e.raise(1);  // no handlers: nothing happens
  Listener a{&out, "a", &e}, b{&out, "b"};
  e.add(&a, &Listener::onValue);
  e.add(&b, &Listener::onValue);
  // The same target may be added with different members; each is a separate entry, so "a1" appears
  // twice.
  e.add(&a, &Listener::removeSelf);
  e.raise(1);
  EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "a1"}));
  out.clear();
  EXPECT_TRUE(e.remove(&a, &Listener::onValue));
  EXPECT_FALSE(e.remove(&a, &Listener::onValue)) << "already removed";
  EXPECT_FALSE(e.remove(&a, &Listener::removeVictim)) << "a member never added";
  e.raise(2);
  EXPECT_EQ(out, (std::vector<std::string>{"b2"})) << "removeSelf removed itself in the first raise";
}

TEST(EventTest, HandlersChangingTheListDuringARaiseDoNotBreakIt) {
  std::vector<std::string> out;
  Event<int> e;
  Listener victim{&out, "v"}, remover{&out, "r", &e, &victim}, adder{&out, "n", &e, nullptr};
  Listener late{&out, "l"};
  adder.victim = &late;
  e.add(&remover, &Listener::removeVictim);
  e.add(&victim, &Listener::onValue);
  e.add(&adder, &Listener::addLate);
  e.raise(1);
  // The remover runs first and takes out the victim before its turn, so there is no "v1".
  EXPECT_EQ(out, (std::vector<std::string>{"r1", "n1"}))
      << "the removed handler is skipped; the added one waits for the next raise";
  out.clear();
  // The adder adds the late listener again during this raise, yet "l2" appears once, from the
  // entry made in the first raise.
  e.raise(2);
  EXPECT_EQ(out, (std::vector<std::string>{"r2", "n2", "l2"}));
}

TEST(EventTest, FunctionHandlersAndClear) {
  Event<> e;
  int n = 0;
  auto id = e.add([&] { ++n; });
  e.raise();
  EXPECT_TRUE(e.remove(id));
  e.raise();
  EXPECT_EQ(n, 1);
  // This handler runs first, so clearing must also stop the one added after it in the same raise.
  e.add([&] { e.clear(); });
  e.add([&] { ++n; });
  e.raise();
  EXPECT_EQ(n, 1) << "cleared during the raise";
  EXPECT_EQ(e.handlerCount(), 0u);
}

}  // namespace
}  // namespace quench
