#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

namespace quench {

// Storage for the components of one concrete type: fixed-size slots in chunks of neighbouring
// memory. The frame calls each type's behaviours in one run (see World::forEachListed); with
// every object on the general heap those runs hopped over the objects of every other type made
// in between, so a large scene's passes read scattered memory. From a pool, one type's objects
// sit side by side and a pass reads them nearly front to back.
//
// A slot goes back to the pool it came from through release(), which finds the pool from the
// chunk the slot lies in; the component's own delete calls it (see Component.h), so owners keep
// deleting components as before. Main thread only, like every engine object.
//
// Under AddressSanitizer the free slots and a guard band after each slot are poisoned, and a
// freed slot is reused only after a stretch of later frees, so a use after free or a write past
// an object is still reported as on the general heap.
class ComponentPool {
 public:
  static constexpr size_t kChunkBytes = 16 * 1024;
  // Objects larger than this stay on the general heap: a chunk would hold only a handful.
  static constexpr size_t kMaxObjectBytes = 2 * 1024;
  static constexpr size_t kMaxAlign = 256;
  static constexpr bool fits(size_t size, size_t align) { return size <= kMaxObjectBytes && align <= kMaxAlign; }

  // For objects of `size` bytes aligned to `align` (a power of two); fits(size, align) must hold.
  ComponentPool(size_t size, size_t align);
  // Frees every chunk; every slot must have been released. The pools of component types are
  // never destroyed, since components held in statics may be deleted at exit after them.
  ~ComponentPool();
  ComponentPool(const ComponentPool&) = delete;
  ComponentPool& operator=(const ComponentPool&) = delete;

  // Uninitialised memory for one object.
  void* allocate();
  // Gives back a slot that allocate() of any pool handed out.
  static void release(void* slot);

  size_t objectSize() const { return size_; }
  size_t slotsPerChunk() const { return perChunk_; }
  size_t liveCount() const { return live_; }     ///< slots handed out and not yet released
  size_t chunkCount() const { return chunks_; }  ///< chunks held, used or kept spare
  size_t heldBackCount() const { return quarantine_.size(); }  ///< freed slots not yet reusable

 private:
  struct Chunk;
  Chunk* newChunk();
  void giveBack(Chunk& chunk, void* slot);
  void reclaim(Chunk& chunk, void* slot);
  void openChunk(Chunk& chunk);
  void closeChunk(Chunk& chunk);
  void freeChunk(Chunk& chunk);

  size_t size_;
  size_t stride_;     ///< bytes from one slot to the next (the object, rounded up, plus any guard)
  size_t firstSlot_;  ///< offset of slot 0 from the chunk's start
  uint32_t perChunk_;
  Chunk* open_ = nullptr;  ///< chunks with a free slot, most recently opened first
  size_t chunks_ = 0;
  size_t emptyChunks_ = 0;
  size_t live_ = 0;
  // Freed slots not yet reusable (sanitizer builds only), oldest first.
  std::deque<void*> quarantine_;
  size_t quarantineCap_ = 0;
};

}  // namespace quench
