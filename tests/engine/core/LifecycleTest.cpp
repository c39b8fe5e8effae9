/*
 * Checks the order and timing of the callbacks a World makes on its behaviours, from awake to
 * destroy, and what copying, staging and destroying do to objects. Some tests compare the calls
 * that Recorder writes to the one shared journal; others count updates per behaviour. The fixture
 * empties the journal before each test and take() empties it on each read, so a check sees only
 * the calls made since the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

testing::Journal journal;

// Logs every lifecycle callback as "<object>.<callback>".
class Recorder : public Behaviour {
 public:
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixed"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  // The name is read at the moment of the call, so a copy's awake is logged with "(Clone)" only if
  // the new name is set before it wakes.
  void note(const char* what) { journal.add(gameObject().name() + "." + what); }
};

// Defines nothing but update, for the visiting test.
class UpdateOnly : public Behaviour {
 public:
  int updates = 0;
  void update() override { ++updates; }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  std::vector<std::string> take() {
    auto e = journal.entries;
    journal.clear();
    return e;
  }
  testing::Harness h;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, SceneStartRunsEveryAwakeAndEnableBeforeAnyStartAndStartBeforeUpdate) {
  {
    World::BuildScope scope(h.world());
    GameObject& a = h.object("a");
    a.addComponent<Recorder>();
    GameObject& b = h.object("b", &a);
    b.addComponent<Recorder>();
    EXPECT_TRUE(take().empty()) << "nothing runs before the build scope ends";
  }
  // The end of the scope wakes the objects one after another, parent before child, each with awake
  // and enable together. No start is due until a frame runs.
  EXPECT_EQ(take(), (Lines{"a.awake", "a.enable", "b.awake", "b.enable"}));
  // A frame of 0.02 s owes one fixed step here. Start comes before it, and each phase covers both
  // objects before the next phase begins.
  h.frames(1, 0.02f);
  EXPECT_EQ(take(), (Lines{"a.start", "b.start", "a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(LifecycleTest, ActivationOfInactiveObjectAwakensItOnceAndDeactivationDisablesDescendants) {
  GameObject& parent = h.object("p");
  parent.setActive(false);
  GameObject& child = h.object("c", &parent);
  // The component is attached at once but gets no callback: awake is put off until the object is
  // first active in the hierarchy.
  auto& rec = child.addComponent<Recorder>();
  EXPECT_TRUE(take().empty()) << "an object under an inactive parent is not awake";
  EXPECT_FALSE(child.activeInHierarchy());

  parent.setActive(true);
  EXPECT_EQ(take(), (Lines{"c.awake", "c.enable"}));
  parent.setActive(false);
  EXPECT_EQ(take(), (Lines{"c.disable"}));
  // The child's own switch stays on while its parent is off; only the state that takes the parents
  // into account changes.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(rec.isActiveAndEnabled());
  parent.setActive(true);
  EXPECT_EQ(take(), (Lines{"c.enable"})) << "awake runs only once";
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakeButNeverStartsUntilEnabled) {
  Recorder* rec = nullptr;
  {
    // As a scene load does: the field is set before the object comes to life.
    World::BuildScope scope(h.world());
    // Turned off inside the scope, before any callback. Outside a scope the behaviour would
    // already have been enabled by the time setEnabled ran.
    rec = &h.object("x").addComponent<Recorder>();
    rec->setEnabled(false);
  }
  EXPECT_EQ(take(), (Lines{"x.awake"}));
  h.frames(2, 0.02f);
  EXPECT_TRUE(take().empty());
  rec->setEnabled(true);
  EXPECT_EQ(take(), (Lines{"x.enable"}));
  h.frames(1, 0.02f);
  EXPECT_EQ(take(), (Lines{"x.start", "x.fixed", "x.update", "x.late"}));
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  struct Spawner : Behaviour {
    bool done = false;
    void update() override {
      if (done) return;
      done = true;
      // No build scope is open here, so awake and enable come in this same frame, while start
      // waits for the next one.
      world().createObject("late").addComponent<Recorder>();
    }
  };
  h.object("s").addComponent<Spawner>();
  h.frames(1, 0.02f);
  EXPECT_EQ(take(), (Lines{"late.awake", "late.enable"})) << "no update in the frame it was added";
  h.frames(1, 0.02f);
  EXPECT_EQ(take(), (Lines{"late.start", "late.fixed", "late.update", "late.late"}));
}

TEST_F(LifecycleTest, BehaviourReEnabledDuringAPassWaitsForTheNextWhereverItsTypeComesInTheList) {
  // The frame visits behaviours grouped by type; a behaviour enabled again by an earlier group
  // must not slip into this pass because its own group comes later.
  struct Enabler : Behaviour {
    Behaviour* target = nullptr;
    void update() override {
      if (target && !target->enabled()) target->setEnabled(true);
    }
  };
  // The Enabler is added first, so its group is visited before the UpdateOnly group; that order is
  // what puts the rule to the test.
  auto& enabler = h.object("e").addComponent<Enabler>();
  auto& first = h.object("a").addComponent<UpdateOnly>();
  auto& again = h.object("b").addComponent<UpdateOnly>();
  h.frames(1);
  EXPECT_EQ(again.updates, 1);
  again.setEnabled(false);
  enabler.target = &again;
  // In this second frame the target is switched on before its own group is reached. Without the
  // wait its count would be 2 now instead of after the third frame.
  h.frames(1);
  EXPECT_EQ(first.updates, 2);
  EXPECT_EQ(again.updates, 1) << "enabled during the pass: no update in it";
  h.frames(1);
  EXPECT_EQ(again.updates, 2) << "started before, so no second start and an update next frame";
  // One Enabler and two UpdateOnly; switching a behaviour off and on again must not leave it
  // listed twice.
  EXPECT_EQ(h.world().behaviourCount(kCbUpdate), 3u);
}

TEST_F(LifecycleTest, BehavioursOfOneTypeLeavingAndJoiningKeepEveryOtherVisitedOnce) {
  // Holes left in a type's group during a pass are skipped and closed at the end of the frame;
  // the slots of those that stay must still point at them afterwards.
  std::vector<UpdateOnly*> all;
  for (int i = 0; i < 6; ++i) all.push_back(&h.object("u" + std::to_string(i)).addComponent<UpdateOnly>());
  h.frames(1);
  all[1]->setEnabled(false);
  // Destruction waits for the end of the frame, so u3 is still listed when the next pass begins,
  // while u1 has already left.
  h.world().destroy(all[3]->gameObject());
  h.frames(1);
  all[1]->setEnabled(true);
  all[4]->setEnabled(false);
  h.frames(1);
  all[4]->setEnabled(true);
  h.frames(1);
  // Four frames run. u1 misses the second and u4 the third, so both reach 3; u0, u2 and u5 reach
  // 4. The -1 stands for u3, which is destroyed, so its pointer must not be followed.
  const int expected[] = {4, 3, 4, -1, 3, 4};
  for (int i = 0; i < 6; ++i) {
    if (i == 3) continue;
    EXPECT_EQ(all[static_cast<size_t>(i)]->updates, expected[i]) << "u" << i;
  }
  EXPECT_EQ(h.world().behaviourCount(kCbUpdate), 5u);
}

TEST_F(LifecycleTest, JoinersThatOutgrowTheirGroupMidPassLeaveTheRestOfThePassAsItWas) {
  // Enough of one type joining during its own pass to make the group's storage move: the pass
  // goes on over the moved entries, so one left out after the move is skipped, the rest are
  // each visited once, and the joiners wait for the next frame.
  struct Breeder : Behaviour {
    int updates = 0;
    int spawn = 0;
    Behaviour* disable = nullptr;
    void update() override {
      ++updates;
      // The counter falls to 0 in this one update, and joiners start with 0, so the breeding ends
      // after the first frame.
      for (; spawn > 0; --spawn) gameObject().addComponent<Breeder>();
      // The pointer is cleared before the call, so the target is disabled once and not again in
      // later frames.
      if (disable) std::exchange(disable, nullptr)->setEnabled(false);
    }
  };
  std::vector<Breeder*> first;
  for (int i = 0; i < 5; ++i) first.push_back(&h.object("b" + std::to_string(i)).addComponent<Breeder>());
  first[0]->spawn = 200;
  // b0 adds its 200 joiners first, then b1 disables b3 before the pass gets to it. So b3 ends at 0
  // while b4, behind it, must still be visited.
  first[1]->disable = first[3];
  h.frames(1);
  const int expected[] = {1, 1, 1, 0, 1};
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i]->updates, expected[i]) << "b" << i;
  auto joiners = first[0]->gameObject().getComponents<Breeder>();
  // b0's own Breeder plus the 200 joiners. The original sits at index 0, which is why the loops
  // over joiners begin at 1.
  ASSERT_EQ(joiners.size(), 201u);
  for (size_t i = 1; i < joiners.size(); ++i) ASSERT_EQ(joiners[i]->updates, 0) << "joiner " << i;
  h.frames(1);
  for (size_t i = 1; i < joiners.size(); ++i) ASSERT_EQ(joiners[i]->updates, 1) << "joiner " << i;
  EXPECT_EQ(first[3]->updates, 0);
  // 5 originals and 200 joiners, less the disabled b3, make 204.
  EXPECT_EQ(h.world().behaviourCount(kCbUpdate), 204u);
}

TEST_F(LifecycleTest, DestroyHappensAtEndOfFrameWithDisableThenDestroy) {
  GameObject& go = h.object("d");
  go.addComponent<Recorder>();
  GameObject& kid = h.object("k", &go);
  kid.addComponent<Recorder>();
  // Gets start out of the way. With the next frame the time adds up to 0.015 s, less than the 0.02
  // s that brings a fixed step in the tests above.
  h.frames(1, 0.005f);
  take();
  // The references go and kid dangle once the objects are destroyed; a Ref turns empty instead, so
  // only these may be asked afterwards.
  Ref<GameObject> ref = &go;
  Ref<GameObject> kidRef = &kid;
  h.world().destroy(go);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  h.frames(1, 0.01f);  // short enough to owe no fixed step
  // The doomed objects still get their last update and late update. Then the whole tree is
  // disabled before any of it is destroyed, parent first in both rounds.
  EXPECT_EQ(take(), (Lines{"d.update", "k.update", "d.late", "k.late", "d.disable", "k.disable", "d.destroy",
                           "k.destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(kidRef);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
  GameObject& go = h.object("d");
  Ref<GameObject> ref = &go;
  // The delay counts 0.4 s in the first ten frames and nothing in the thirty at scale 0. Three
  // more frames bring it to 0.52 s, past the 0.5 s asked for.
  h.world().destroy(go, 0.5f);
  h.frames(10, 0.04f);  // 0.4 s
  EXPECT_TRUE(ref);
  h.time().timeScale = 0;
  h.frames(30, 0.04f);
  EXPECT_TRUE(ref) << "a delayed destroy waits while time is stopped";
  h.time().timeScale = 1;
  h.frames(3, 0.04f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
  GameObject& go = h.object("c");
  auto& rec = go.addComponent<Recorder>();
  Ref<Recorder> r = &rec;
  take();
  h.world().destroy(rec);
  h.frames(1);
  EXPECT_FALSE(r);
  EXPECT_EQ(go.getComponent<Recorder>(), nullptr);
  EXPECT_EQ(go.components().size(), 1u) << "only the transform remains";
}

TEST_F(LifecycleTest, OnlyBehavioursThatDefineACallbackAreVisitedForIt) {
  GameObject& go = h.object("v");
  auto& u = go.addComponent<UpdateOnly>();
  // Inheriting the empty callbacks of Behaviour does not count as defining them; only the
  // overridden update puts this type on a visiting list.
  EXPECT_TRUE(u.defines(kCbUpdate));
  EXPECT_FALSE(u.defines(kCbFixedUpdate));
  EXPECT_FALSE(u.defines(kCbOnGUI));
  EXPECT_EQ(h.world().behaviourCount(kCbUpdate), 1u);
  EXPECT_EQ(h.world().behaviourCount(kCbFixedUpdate), 0u);
  EXPECT_EQ(h.world().behaviourCount(kCbLateUpdate), 0u);
  h.frames(3);
  EXPECT_EQ(u.updates, 3);
  go.setActive(false);
  // Deactivating the object takes its behaviour off the list at once, without a frame in between.
  EXPECT_EQ(h.world().behaviourCount(kCbUpdate), 0u);
}

// Holds references for the copy test.
class Linker : public Behaviour {
 public:
  Ref<GameObject> target;
  Ref<Linker> peer;
  std::vector<Ref<GameObject>> list;
  int value = 0;
  int notDescribed = 0;
};
// Copying goes by this list of fields. notDescribed is left out on purpose, so a copy keeps its
// default of 0 and not the 9 set on the source.
QUENCH_COMPONENT(Linker) {
  type.field("target", &Linker::target);
  type.field("peer", &Linker::peer);
  type.field("list", &Linker::list);
  type.field("value", &Linker::value);
}

TEST_F(LifecycleTest, CopyRemapsReferencesIntoTheCopiedTreeAndKeepsOutsideOnes) {
  GameObject& outside = h.object("outside");
  GameObject& root = h.object("root");
  GameObject& child = h.object("child", &root);
  child.setTag("Enemy");
  auto& a = root.addComponent<Linker>();
  auto& b = child.addComponent<Linker>();
  a.target = &child;
  a.peer = &b;
  // One entry for each case: an object below the copied root, one outside the tree, and the root
  // itself. Order and length must survive too.
  a.list = {&child, &outside, &root};
  a.value = 7;
  a.notDescribed = 9;
  b.target = &outside;
  // Behaviours are enabled by default, so only a disabled source can show that the flag is copied.
  b.setEnabled(false);

  GameObject& copy = h.world().instantiate(root);
  EXPECT_EQ(copy.name(), "root(Clone)");
  ASSERT_EQ(copy.transform().childCount(), 1);
  GameObject& copyChild = copy.transform().child(0)->gameObject();
  EXPECT_EQ(copyChild.name(), "child") << "only the root's name changes";
  EXPECT_EQ(copyChild.tag(), "Enemy");
  auto* ca = copy.getComponent<Linker>();
  auto* cb = copyChild.getComponent<Linker>();
  ASSERT_TRUE(ca && cb);
  EXPECT_EQ(ca->target.get(), &copyChild);
  EXPECT_EQ(ca->peer.get(), cb);
  ASSERT_EQ(ca->list.size(), 3u);
  EXPECT_EQ(ca->list[0].get(), &copyChild);
  EXPECT_EQ(ca->list[1].get(), &outside);
  EXPECT_EQ(ca->list[2].get(), &copy);
  EXPECT_EQ(ca->value, 7);
  EXPECT_EQ(ca->notDescribed, 0) << "only described fields are copied";
  EXPECT_EQ(cb->target.get(), &outside);
  EXPECT_FALSE(cb->enabled());
  EXPECT_EQ(a.target.get(), &child) << "the original is untouched";
}

TEST_F(LifecycleTest, CopyRunsAwakeAfterTheWholeTreeIsBuilt) {
  GameObject& root = h.object("r");
  root.addComponent<Recorder>();
  h.object("k", &root).addComponent<Recorder>();
  take();
  // The root's name already ends in "(Clone)" when awake runs, so the renaming comes before the
  // wake-up.
  h.world().instantiate(root, Vector3{1, 2, 3}, Quaternion::identity());
  EXPECT_EQ(take(), (Lines{"r(Clone).awake", "r(Clone).enable", "k.awake", "k.enable"}));
}

// A scene built ahead of its switch stays out of sight and asleep until adopted, then wakes as a
// build does; dropped instead, it goes without a call.
TEST_F(LifecycleTest, StagedObjectsStayHiddenAndAsleepUntilAdoptedOrDiscarded) {
  GameObject& running = h.object("running");
  running.setTag("Player");
  const size_t before = h.world().objectCount();
  const size_t rootsBefore = h.world().roots().size();
  auto stage = [&] {
    World::StageScope scope(h.world());
    GameObject& a = h.object("a");
    a.addComponent<Recorder>();
    // The running object carries the same tag, so a staged object that leaked into the tag index
    // would turn up in the search below.
    a.setTag("Player");
    h.object("b", &a).addComponent<Recorder>();
    h.object("c").addComponent<Recorder>();
  };
  stage();
  h.frames(2);
  EXPECT_TRUE(take().empty()) << "no lifecycle call while staged";
  EXPECT_EQ(h.world().objectCount(), before);
  EXPECT_EQ(h.world().roots().size(), rootsBefore);
  EXPECT_EQ(h.world().find("b"), nullptr);
  EXPECT_EQ(h.world().findByPath("/a"), nullptr);
  EXPECT_EQ(h.world().findAllWithTag("Player"), (std::vector<GameObject*>{&running}));
  GameObject& after = h.object("after");
  EXPECT_EQ(h.world().findByPath("/after"), &after) << "objects made outside the scope are not staged";

  h.world().adoptStaged();
  EXPECT_EQ(take(), (Lines{"a.awake", "a.enable", "b.awake", "b.enable", "c.awake", "c.enable"}));
  // The three adopted objects plus "after", which was made in the running world.
  EXPECT_EQ(h.world().objectCount(), before + 4);
  ASSERT_NE(h.world().findByPath("/a/b"), nullptr);
  EXPECT_EQ(h.world().findAllWithTag("Player").size(), 2u);
  EXPECT_EQ(h.world().roots().back()->name(), "c") << "adopted roots follow the running ones, in order";
  h.frames(1);
  const Lines next = take();
  ASSERT_GE(next.size(), 3u);
  // Only the first three lines are compared, since the other calls of the same frame follow them.
  EXPECT_EQ(Lines(next.begin(), next.begin() + 3), (Lines{"a.start", "b.start", "c.start"}));
  GameObject& adopted = *h.world().findByPath("/a");
  // Changing the tag after adoption shows that the object leaves its old index entry and gets a
  // new one.
  adopted.setTag("Enemy");
  EXPECT_EQ(h.world().findAllWithTag("Player"), (std::vector<GameObject*>{&running})) << "an adopted object is indexed as any";
  EXPECT_EQ(h.world().findWithTag("Enemy"), &adopted);

  stage();
  {
    World::StageScope scope(h.world());
    GameObject& d = h.object("d", &adopted);
    EXPECT_EQ(h.world().findByPath("/a/d"), &d) << "made below an adopted object, so not staged";
  }
  h.world().discardStaged();
  h.frames(1);
  // The adopted objects go on logging their updates, so the journal is not empty. Only these four
  // callbacks could come from waking or tearing down the discarded set.
  for (const std::string& line : take())
    for (const char* call : {"awake", "enable", "disable", "destroy"})
      EXPECT_EQ(line.find(call), std::string::npos) << line;
  // "after", a, b, c and d make five; the second staged set adds nothing.
  EXPECT_EQ(h.world().objectCount(), before + 5) << "the adopted four and d";
  EXPECT_EQ(h.world().stagedRootCount(), 0u);
}

}  // namespace
}  // namespace quench
