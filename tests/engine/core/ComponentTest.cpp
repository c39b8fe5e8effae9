#include "engine/core/Component.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/ComponentPool.h"
#include "tests/support/Harness.h"

namespace quench {
namespace {

struct Walker : Behaviour {
  int steps = 0;
  void update() override { ++steps; }
};
struct Talker : Behaviour {
  float said[6] = {};
  void update() override { said[0] += 1; }
};
struct Refuses : Behaviour {
  Refuses() { throw std::runtime_error("no"); }
};

size_t live(const ComponentType& type) { return type.pool->liveCount(); }

// Made one after another with other kinds in between, one kind's behaviours still fill whole
// chunks of their own: as few as their number needs, not one per few objects.
TEST(ComponentTest, OneTypesComponentsSitTogetherWhateverWasMadeBetween) {
  testing::Harness h;
  const size_t perChunk = typeOf<Walker>().pool->slotsPerChunk();
  const size_t n = perChunk * 4;
  std::vector<Walker*> walkers;
  for (size_t i = 0; i < n; ++i) {
    GameObject& go = h.object("w");
    go.addComponent<Talker>();
    walkers.push_back(&go.addComponent<Walker>());
    h.object("t").addComponent<Talker>();
  }
  std::set<uintptr_t> chunks;
  for (Walker* w : walkers) chunks.insert(reinterpret_cast<uintptr_t>(w) & ~(ComponentPool::kChunkBytes - 1));
  EXPECT_LE(chunks.size(), 5u);  // four full ones, and one more if another test left a chunk part used
  h.frames(1);
  for (Walker* w : walkers) EXPECT_EQ(w->steps, 1);
}

// However a component goes, its slot goes back to its type's pool.
TEST(ComponentTest, EveryWayOfGoingGivesTheSlotBack) {
  const ComponentType& walker = typeOf<Walker>();
  const ComponentType& transform = typeOf<Transform>();
  const size_t walkers = live(walker), transforms = live(transform);
  {
    testing::Harness h;
    GameObject& alone = h.object("alone");
    Walker& w = alone.addComponent<Walker>();
    GameObject& parent = h.object("parent");
    h.object("child", &parent).addComponent<Walker>();
    h.object("kept").addComponent<Walker>();
    Component* byName = h.object("byName").addComponent(walker);
    ASSERT_NE(byName, nullptr);
    h.world().instantiate(alone);
    EXPECT_EQ(live(walker), walkers + 5);
    EXPECT_EQ(live(transform), transforms + 6);

    h.world().destroy(w);  // the component alone
    h.world().destroy(parent);  // a tree
    h.frames(1);
    EXPECT_EQ(live(walker), walkers + 3);
    EXPECT_EQ(live(transform), transforms + 4);
  }  // the rest with the world
  EXPECT_EQ(live(walker), walkers);
  EXPECT_EQ(live(transform), transforms);
}

// A component made on the plain heap (as a test or a tool may) is deleted back to the heap.
TEST(ComponentTest, ComponentMadeOnTheHeapIsDeletedThere) {
  const size_t pooled = live(typeOf<Walker>());
  std::unique_ptr<Component> c(new Walker);
  std::unique_ptr<Behaviour> b = std::make_unique<Walker>();
  EXPECT_EQ(live(typeOf<Walker>()), pooled);
  c.reset();
  b.reset();
  EXPECT_EQ(live(typeOf<Walker>()), pooled);
}

TEST(ComponentTest, ConstructorThatThrowsLeavesNothingBehind) {
  testing::Harness h;
  GameObject& go = h.object("o");
  const size_t objects = Object::liveCount();
  const size_t pooled = live(typeOf<Refuses>());
  EXPECT_THROW(go.addComponent<Refuses>(), std::runtime_error);
  EXPECT_EQ(Object::liveCount(), objects);
  EXPECT_EQ(live(typeOf<Refuses>()), pooled);
  EXPECT_EQ(go.components().size(), 1u);
}

#if defined(__SANITIZE_ADDRESS__)
// The pools keep the sanitizer's watch: reading a destroyed component is reported.
TEST(ComponentDeathTest, ReadingADestroyedComponentIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        testing::Harness h;
        GameObject& go = h.object("o");
        Walker* w = &go.addComponent<Walker>();
        h.world().destroy(*w);
        h.frames(1);
        volatile int steps = w->steps;
        (void)steps;
      },
      "AddressSanitizer: use-after-poison");
}
#endif

}  // namespace
}  // namespace quench
