/*
 * Checks when coroutine routines and calls delayed by name go on, stand still or are dropped as a
 * test world is stepped frame by frame. The harness advances time by a fixed step, so a wait is
 * measured by counting frames, and a stage or call counter on the component shows how far the work
 * got. The scheduler's routine count then tells whether an ended or stopped routine was released.
 * The second half does the same for invoke, which finds its target among the methods registered
 * for the component type.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

// Runs one routine of the chosen wait and counts how far it got.
class Waiter : public Behaviour {
 public:
  int stage = 0;
  Routine scaled(double s) {
    stage = 1;
    co_await waitForSeconds(s);
    stage = 2;
  }
  Routine real(double s) {
    stage = 1;
    co_await waitForRealSeconds(s);
    stage = 2;
  }
  // Each resumption adds one to stage, so frames(5) after a single frame stands at 1 and cannot
  // pass 5 however long the world runs on.
  Routine frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await nextFrame();
      ++stage;
    }
  }
  // Stage 2 is still reached in the step that deactivates the object, as code up to the next wait
  // runs on. Stage 3 would mean that a stopped routine was resumed.
  Routine stopsItself() {
    stage = 1;
    co_await nextFrame();
    gameObject().setActive(false);  // stops this very routine
    stage = 2;
    co_await nextFrame();
    stage = 3;
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  testing::Harness h;
  // Built from h, so it must stay declared after it: members are initialised in declaration order.
  Waiter& w = h.object("w").addComponent<Waiter>();
};

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenResumesWhenScaledTimeHasPassed) {
  w.startRoutine(w.scaled(0.5));
  EXPECT_EQ(w.stage, 1);
  h.frames(24, 0.02f);  // 0.48 s
  EXPECT_EQ(w.stage, 1);
  // The 25th step brings scaled time to 25 * 0.02 = 0.50 s, the full wait.
  h.frames(1, 0.02f);
  EXPECT_EQ(w.stage, 2);
  EXPECT_EQ(h.world().scheduler().routineCount(), 0u) << "a finished routine is released";
}

TEST_F(RoutineTest, ZeroSecondWaitResumesInTheNextFrameNotTheSame) {
  struct Starter : Behaviour {
    Waiter* w = nullptr;
    bool once = false;
    void update() override {
      // Another start in a later update would set stage back to 1 and hide the resumption the test
      // looks for.
      if (!once) w->startRoutine(w->scaled(0));
      once = true;
    }
  };
  h.frames(1);
  h.object("s").addComponent<Starter>().w = &w;
  h.frames(1);  // starter's start + update: routine starts and waits 0 s
  EXPECT_EQ(w.stage, 1);
  h.frames(1);
  EXPECT_EQ(w.stage, 2);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotFrameOrRealWaits) {
  auto& a = h.object("a").addComponent<Waiter>();
  auto& b = h.object("b").addComponent<Waiter>();
  w.startRoutine(w.scaled(0.1));
  a.startRoutine(a.frames(3));
  b.startRoutine(b.real(0.1));
  // Set after all three routines have reached their first wait. The 20 frames make 0.4 s of real
  // time, four times what b needs, while scaled time gains nothing.
  h.time().timeScale = 0;
  h.frames(20, 0.02f);
  EXPECT_EQ(w.stage, 1) << "scaled wait stands still";
  EXPECT_EQ(a.stage, 3) << "frame waits go on";
  EXPECT_EQ(b.stage, 2) << "real-time waits go on";
  h.time().timeScale = 1;
  // 6 * 0.02 = 0.12 s, just over the 0.1 s that w still has to wait in full.
  h.frames(6, 0.02f);
  EXPECT_EQ(w.stage, 2);
}

TEST_F(RoutineTest, DeactivationAndStopAllStopRoutinesButDisablingTheBehaviourDoesNot) {
  struct Case {
    const char* name;
    void (*act)(Waiter&);
    bool keepsRunning;
  };
  const Case cases[] = {
      {"disable behaviour", [](Waiter& x) { x.setEnabled(false); }, true},
      {"deactivate object", [](Waiter& x) { x.gameObject().setActive(false); }, false},
      {"deactivate parent", [](Waiter& x) { x.transform().parent()->gameObject().setActive(false); }, false},
      {"stop all", [](Waiter& x) { x.stopAllRoutines(); }, false},
      {"destroy object", [](Waiter& x) { x.world().destroy(x.gameObject()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& parent = h.object("parent");
    auto& x = h.object("x", &parent).addComponent<Waiter>();
    // One frame brings stage to 1 before the case acts. The six frames after it are more than the
    // four resumptions left, so a routine that keeps running ends at 5.
    x.startRoutine(x.frames(5));
    h.frames(1);
    c.act(x);
    h.frames(6);
    if (c.keepsRunning) {
      EXPECT_EQ(x.stage, 5);
    } else if (h.world().findByPath("/parent/x")) {
      // Read only if the object can still be found: in the destroy case x refers to a component
      // that has been given up.
      EXPECT_EQ(x.stage, 1);
    }
    EXPECT_EQ(h.world().scheduler().routineCount(), 0u) << "the routine ended or was released";
    // Every case uses the names parent and x again, so the old pair has to go before the next case
    // looks up its path.
    h.world().destroy(parent);
    h.frames(1);
  }
  EXPECT_EQ(h.world().scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, ReactivationDoesNotResumeAStoppedRoutineAndARoutineMayStopItself) {
  w.startRoutine(w.stopsItself());
  h.frames(1);
  EXPECT_EQ(w.stage, 2) << "the rest of the step runs, then the routine ends";
  w.gameObject().setActive(true);
  h.frames(3);
  EXPECT_EQ(w.stage, 2);
  EXPECT_EQ(h.world().scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilPollsOnceAFrameAndNoMoreOnceStopped) {
  // The condition lives in the suspended routine; once the routine is stopped nothing may call it.
  struct Poller : Behaviour {
    int polls = 0;
    bool open = false;
    int stage = 0;
    Routine run() {
      co_await waitUntil([this] {
        ++polls;
        return open;
      });
      stage = 1;
      co_await waitUntil([this] {
        ++polls;
        return false;
      });
      stage = 2;
    }
  };
  auto& p = h.object("p").addComponent<Poller>();
  RoutineId id = p.startRoutine(p.run());
  h.frames(3);
  // Three frames give three polls, so starting the routine does not itself poll.
  EXPECT_EQ(p.polls, 3);
  EXPECT_EQ(p.stage, 0);
  p.open = true;
  h.frames(1);
  EXPECT_EQ(p.stage, 1);
  EXPECT_EQ(p.polls, 4) << "the new wait is first polled in the next frame";
  h.frames(2);
  EXPECT_EQ(p.polls, 6);
  p.stopRoutine(id);
  h.frames(3);
  EXPECT_EQ(p.polls, 6);
  EXPECT_EQ(p.stage, 1);
  EXPECT_EQ(h.world().scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsAnErrorLine) {
  w.gameObject().setActive(false);
  RoutineId id = w.startRoutine(w.frames(1));
  EXPECT_TRUE(id.isNull());
  EXPECT_TRUE(h.log().hasErrors());
}

class Caller : public Behaviour {
 public:
  int calls = 0;
  void Ping() { ++calls; }
  void Arg(int) {}
};
// The strings are the names invoke is given. Arg is registered too, so its failure below comes
// from its parameter and not from a missing name.
QUENCH_COMPONENT(Caller) {
  type.method("Ping", &Caller::Ping);
  type.method("Arg", &Caller::Arg);
}

TEST(InvokeTest, DelayedCallsRunInScaledTimeAndStandStillAtTimeScaleZero) {
  testing::Harness h;
  auto& c = h.object("c").addComponent<Caller>();
  c.invoke("Ping", 1.0f);
  EXPECT_TRUE(c.isInvoking("Ping"));
  // 40 * 0.02 = 0.8 s of the 1 s delay. The 200 paused frames would add 4 s if they counted, and
  // the last 11 bring the total to 1.02 s, a step past the exact end so that rounding cannot
  // matter.
  h.frames(40, 0.02f);
  EXPECT_EQ(c.calls, 0);
  h.time().timeScale = 0;
  h.frames(200, 0.02f);
  EXPECT_EQ(c.calls, 0) << "paused";
  h.time().timeScale = 1;
  h.frames(11, 0.02f);
  EXPECT_EQ(c.calls, 1);
  EXPECT_FALSE(c.isInvoking("Ping"));
}

TEST(InvokeTest, CancelDisabledAndUnknownNames) {
  testing::Harness h;
  auto& c = h.object("c").addComponent<Caller>();
  c.invoke("Ping", 0.1f);
  c.cancelInvoke("Ping");
  // Asked for again after the cancel, so exactly one call must arrive; two would mean the
  // cancelled one still fired.
  c.invoke("Ping", 0.1f);
  c.setEnabled(false);  // a disabled behaviour still receives its delayed calls
  h.frames(10, 0.02f);
  EXPECT_EQ(c.calls, 1);

  c.invoke("Nope", 0.1f);
  c.invoke("Arg", 0.1f);  // needs an argument, so it cannot be called by name
  h.frames(10, 0.02f);
  EXPECT_EQ(c.calls, 1);
  auto lines = h.log().lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].text.find("\"Nope\""), std::string::npos);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
}

TEST(InvokeTest, CallsOnADestroyedBehaviourAreDropped) {
  testing::Harness h;
  auto& c = h.object("c").addComponent<Caller>();
  c.invoke("Ping", 0.1f);
  h.world().destroy(c.gameObject());
  h.frames(10, 0.02f);
  // The component is not touched after the destroy, so the missing error line is what shows that
  // the call was dropped quietly.
  EXPECT_FALSE(h.log().hasErrors());
}

}  // namespace
}  // namespace quench
