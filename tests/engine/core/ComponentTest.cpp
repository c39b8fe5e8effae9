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

struct PooledWalker : Behaviour {
  int steps = 0;
  void update() override { ++steps; }
};
struct PooledTalker : Behaviour {
  float said[6] = {};
  void update() override { said[0] += 1; }
};
struct RefusesToBuild : Behaviour {
  RefusesToBuild() { throw std::runtime_error("no"); }
};

size_t pooledLive(const ComponentType& type) { return type.pool->liveCount(); }

// Made one after another with other kinds in between, one kind's behaviours still fill whole
// chunks of their own: as few as their number needs, not one per few objects.
TEST(ComponentTest, OneTypesComponentsSitTogetherWhateverWasMadeBetween) {
  testing::Harness h;
  const size_t perChunk = typeOf<PooledWalker>().pool->slotsPerChunk();
  const size_t n = perChunk * 4;
  std::vector<PooledWalker*> walkers;
  for (size_t i = 0; i < n; ++i) {
    GameObject& go = h.object("w");
    go.addComponent<PooledTalker>();
    walkers.push_back(&go.addComponent<PooledWalker>());
    h.object("t").addComponent<PooledTalker>();
  }
  std::set<uintptr_t> chunks;
  for (PooledWalker* w : walkers) chunks.insert(reinterpret_cast<uintptr_t>(w) & ~(ComponentPool::kChunkBytes - 1));
  EXPECT_LE(chunks.size(), 5u);  // four full ones, and one more if another test left a chunk part used
  h.frames(1);
  for (PooledWalker* w : walkers) EXPECT_EQ(w->steps, 1);
}

// However a component goes, its slot goes back to its type's pool.
TEST(ComponentTest, EveryWayOfGoingGivesTheSlotBack) {
  const ComponentType& walker = typeOf<PooledWalker>();
  const ComponentType& transform = typeOf<Transform>();
  const size_t walkers = pooledLive(walker), transforms = pooledLive(transform);
  {
    testing::Harness h;
    GameObject& alone = h.object("alone");
    PooledWalker& w = alone.addComponent<PooledWalker>();
    GameObject& parent = h.object("parent");
    h.object("child", &parent).addComponent<PooledWalker>();
    h.object("kept").addComponent<PooledWalker>();
    Component* byName = h.object("byName").addComponent(walker);
    ASSERT_NE(byName, nullptr);
    h.world().instantiate(alone);
    EXPECT_EQ(pooledLive(walker), walkers + 5);
    EXPECT_EQ(pooledLive(transform), transforms + 6);

    h.world().destroy(w);  // the component alone
    h.world().destroy(parent);  // a tree
    h.frames(1);
    EXPECT_EQ(pooledLive(walker), walkers + 3);
    EXPECT_EQ(pooledLive(transform), transforms + 4);
  }  // the rest with the world
  EXPECT_EQ(pooledLive(walker), walkers);
  EXPECT_EQ(pooledLive(transform), transforms);
}

// A component made on the plain heap (as a test or a tool may) is deleted back to the heap.
TEST(ComponentTest, ComponentMadeOnTheHeapIsDeletedThere) {
  const size_t pooled = pooledLive(typeOf<PooledWalker>());
  std::unique_ptr<Component> c(new PooledWalker);
  std::unique_ptr<Behaviour> b = std::make_unique<PooledWalker>();
  EXPECT_EQ(pooledLive(typeOf<PooledWalker>()), pooled);
  c.reset();
  b.reset();
  EXPECT_EQ(pooledLive(typeOf<PooledWalker>()), pooled);
}

TEST(ComponentTest, ConstructorThatThrowsLeavesNothingBehind) {
  testing::Harness h;
  GameObject& go = h.object("o");
  const size_t objects = Object::liveCount();
  const size_t pooled = pooledLive(typeOf<RefusesToBuild>());
  EXPECT_THROW(go.addComponent<RefusesToBuild>(), std::runtime_error);
  EXPECT_EQ(Object::liveCount(), objects);
  EXPECT_EQ(pooledLive(typeOf<RefusesToBuild>()), pooled);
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
        PooledWalker* w = &go.addComponent<PooledWalker>();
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
