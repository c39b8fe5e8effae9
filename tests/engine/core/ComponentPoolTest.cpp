#include "engine/core/ComponentPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace quench {
namespace {

uintptr_t slotAddress(const void* p) { return reinterpret_cast<uintptr_t>(p); }
uintptr_t chunkStart(const void* p) { return slotAddress(p) & ~(ComponentPool::kChunkBytes - 1); }

// Slots of every shape: aligned as asked, each one's bytes its own, and one chunk's slots side
// by side at one stride, so a walk over them reads memory front to back.
TEST(ComponentPoolTest, SlotsAreAlignedSeparateAndSideBySide) {
  struct Case {
    size_t size, align;
  };
  const Case cases[] = {{8, 8}, {40, 8}, {72, 8}, {24, 32}, {200, 16}, {ComponentPool::kMaxObjectBytes, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "size " << c.size << ", align " << c.align);
    ComponentPool pool(c.size, c.align);
    ASSERT_GT(pool.slotsPerChunk(), 1u);
    const size_t n = pool.slotsPerChunk() * 3 + 1;
    std::vector<unsigned char*> slots;
    for (size_t i = 0; i < n; ++i) {
      auto* s = static_cast<unsigned char*>(pool.allocate());
      EXPECT_EQ(slotAddress(s) % c.align, 0u);
      std::memset(s, static_cast<int>(i & 0xff), c.size);
      slots.push_back(s);
    }
    EXPECT_EQ(pool.liveCount(), n);
    EXPECT_EQ(pool.chunkCount(), 4u);
    for (size_t i = 0; i < n; ++i)
      for (size_t b = 0; b < c.size; ++b)
        ASSERT_EQ(slots[i][b], i & 0xff) << "slot " << i << " was overwritten at byte " << b;
    const uintptr_t stride = slotAddress(slots[1]) - slotAddress(slots[0]);
    EXPECT_GE(stride, c.size);
    EXPECT_LT(stride, c.size + c.align + 32);
    for (size_t i = 1; i < n; ++i) {
      if (chunkStart(slots[i]) != chunkStart(slots[i - 1])) continue;
      EXPECT_EQ(slotAddress(slots[i]) - slotAddress(slots[i - 1]), stride) << "slot " << i;
    }
    for (unsigned char* s : slots) ComponentPool::release(s);
    EXPECT_EQ(pool.liveCount(), 0u);
  }
}

// Freed slots are used again before any new chunk is taken, and after a large scene goes its
// chunks go back to the heap: all but one spare, and those the sanitizer build still holds
// freed slots in.
TEST(ComponentPoolTest, FreedSlotsAreReusedAndEmptyChunksGoBack) {
  ComponentPool pool(64, 8);
  const size_t perChunk = pool.slotsPerChunk();
  const size_t n = perChunk * 200;
  // Chunks pinned by slots held back, at most: they are freed last, so they lie together.
  const auto pinned = [&] { return (pool.heldBackCount() + perChunk - 1) / perChunk + 1; };
  std::vector<void*> slots;
  for (size_t i = 0; i < n; ++i) slots.push_back(pool.allocate());
  ASSERT_EQ(pool.chunkCount(), 200u);

  // Every other one out and back in: the holes are filled before any chunk is added (beyond
  // what the slots the sanitizer build holds back make up for).
  for (size_t i = 1; i < n; i += 2) ComponentPool::release(slots[i]);
  EXPECT_EQ(pool.liveCount(), n / 2);
  EXPECT_EQ(pool.chunkCount(), 200u) << "no chunk is empty yet";
  std::set<void*> live;
  for (size_t i = 0; i < n; i += 2) live.insert(slots[i]);
  for (size_t i = 1; i < n; i += 2) {
    slots[i] = pool.allocate();
    ASSERT_TRUE(live.insert(slots[i]).second) << "slot " << i << " is already in use";
  }
  EXPECT_LE(pool.chunkCount(), 200u + pinned());

  // In address order, chunk by chunk, as a scene made in one go is freed.
  std::sort(slots.begin(), slots.end());
  for (void* s : slots) ComponentPool::release(s);
  EXPECT_EQ(pool.liveCount(), 0u);
  EXPECT_LE(pool.chunkCount(), 1u + pinned());
}

// A type whose last object comes and goes each frame keeps its one chunk.
TEST(ComponentPoolTest, OneObjectComingAndGoingKeepsOneChunk) {
  ComponentPool pool(48, 8);
  for (int i = 0; i < 1000; ++i) ComponentPool::release(pool.allocate());
  EXPECT_LE(pool.chunkCount(), 1 + (pool.heldBackCount() + pool.slotsPerChunk() - 1) / pool.slotsPerChunk() + 1);
  EXPECT_EQ(pool.liveCount(), 0u);
}

#if defined(__SANITIZE_ADDRESS__)

// Under the sanitizer a slot is off limits once given back, and so is the band just past each
// object, so reads after a free and writes over an end are caught as on the heap.
TEST(ComponentPoolTest, FreeSlotsAndGuardsAreOffLimitsUnderTheSanitizer) {
  ComponentPool pool(40, 8);
  auto* a = static_cast<char*>(pool.allocate());
  auto* b = static_cast<char*>(pool.allocate());
  EXPECT_EQ(__asan_region_is_poisoned(a, 40), nullptr);
  EXPECT_TRUE(__asan_address_is_poisoned(a + 40));
  ComponentPool::release(a);
  EXPECT_TRUE(__asan_address_is_poisoned(a));
  EXPECT_TRUE(__asan_address_is_poisoned(a + 39));
  // Held back: the next slot handed out is not the one just freed.
  void* c = pool.allocate();
  EXPECT_NE(c, a);
  ComponentPool::release(b);
  ComponentPool::release(c);
}
#endif

}  // namespace
}  // namespace quench
