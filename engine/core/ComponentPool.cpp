#include "engine/core/ComponentPool.h"

#include <algorithm>
#include <cassert>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QUENCH_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENCH_POOL_ASAN 1
#endif
#endif

#ifdef QUENCH_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace quench {

namespace {

#ifdef QUENCH_POOL_ASAN
constexpr bool kChecked = true;
// Past the end of each object, so a write over its end lands in poisoned memory.
constexpr size_t kGuardBytes = 16;
// How many bytes of freed slots a pool holds back before reusing the oldest.
constexpr size_t kQuarantineBytes = 1024 * 1024;
void poison(void* p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void unpoison(void* p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
constexpr bool kChecked = false;
constexpr size_t kGuardBytes = 0;
constexpr size_t kQuarantineBytes = 0;
void poison(void*, size_t) {}
void unpoison(void*, size_t) {}
#endif

constexpr size_t roundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

template <class Chunk>
Chunk& chunkOf(void* slot) {
  return *reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(slot) & ~(ComponentPool::kChunkBytes - 1));
}

}  // namespace

// Sits at the start of its chunk, so a slot finds it by rounding its address down.
struct ComponentPool::Chunk {
  ComponentPool* pool;
  Chunk* prevOpen = nullptr;
  Chunk* nextOpen = nullptr;
  void* freeSlots = nullptr;  ///< released slots, each holding the next one's address
  uint32_t fresh = 0;         ///< slots from here on were never handed out
  uint32_t live = 0;          ///< slots handed out (or held back by the quarantine)
  bool open = false;

  char* slot(size_t i) { return reinterpret_cast<char*>(this) + pool->firstSlot_ + i * pool->stride_; }
};

ComponentPool::ComponentPool(size_t size, size_t align) : size_(size) {
  assert(fits(size, align) && (align & (align - 1)) == 0);
  align = std::max(align, alignof(void*));  // a free slot holds a pointer
  stride_ = roundUp(std::max(size, sizeof(void*)) + kGuardBytes, align);
  firstSlot_ = roundUp(sizeof(Chunk), align);
  perChunk_ = static_cast<uint32_t>((kChunkBytes - firstSlot_) / stride_);
  quarantineCap_ = kQuarantineBytes / stride_;
}

ComponentPool::~ComponentPool() {
  assert(live_ == 0);
  for (void* slot : quarantine_) reclaim(chunkOf<Chunk>(slot), slot);
  quarantine_.clear();
  // With every slot back, each chunk still held is open and empty.
  while (open_) freeChunk(*open_);
}

ComponentPool::Chunk* ComponentPool::newChunk() {
  void* memory = ::operator new(kChunkBytes, std::align_val_t{kChunkBytes});
  Chunk* c = ::new (memory) Chunk{};
  c->pool = this;
  // The slots are off limits until handed out.
  poison(c->slot(0), size_t{perChunk_} * stride_);
  ++chunks_;
  ++emptyChunks_;
  openChunk(*c);
  return c;
}

void* ComponentPool::allocate() {
  Chunk* c = open_ ? open_ : newChunk();
  char* slot;
  if (c->freeSlots) {
    slot = static_cast<char*>(c->freeSlots);
    unpoison(slot, sizeof(void*));
    c->freeSlots = *reinterpret_cast<void**>(slot);
  } else {
    slot = c->slot(c->fresh++);
  }
  if (c->live++ == 0) --emptyChunks_;
  ++live_;
  if (!c->freeSlots && c->fresh == perChunk_) closeChunk(*c);
  unpoison(slot, size_);
  return slot;
}

void ComponentPool::release(void* slot) {
  Chunk& c = chunkOf<Chunk>(slot);
  c.pool->giveBack(c, slot);
}

void ComponentPool::giveBack(Chunk& chunk, void* slot) {
  assert(live_ > 0 && chunk.live > 0);
  --live_;
  if (!kChecked) {
    reclaim(chunk, slot);
    return;
  }
  poison(slot, stride_);
  quarantine_.push_back(slot);
  if (quarantine_.size() <= quarantineCap_) return;
  void* oldest = quarantine_.front();
  quarantine_.pop_front();
  reclaim(chunkOf<Chunk>(oldest), oldest);
}

void ComponentPool::reclaim(Chunk& chunk, void* slot) {
  unpoison(slot, sizeof(void*));
  *static_cast<void**>(slot) = chunk.freeSlots;
  poison(slot, stride_);
  chunk.freeSlots = slot;
  if (!chunk.open) openChunk(chunk);
  if (--chunk.live > 0) return;
  // One empty chunk is kept, so a type whose last object comes and goes each frame does not
  // take and free a chunk every time.
  if (emptyChunks_ > 0) {
    freeChunk(chunk);
  } else {
    ++emptyChunks_;
  }
}

void ComponentPool::openChunk(Chunk& chunk) {
  chunk.open = true;
  chunk.prevOpen = nullptr;
  chunk.nextOpen = open_;
  if (open_) open_->prevOpen = &chunk;
  open_ = &chunk;
}

void ComponentPool::closeChunk(Chunk& chunk) {
  chunk.open = false;
  if (chunk.prevOpen) {
    chunk.prevOpen->nextOpen = chunk.nextOpen;
  } else {
    open_ = chunk.nextOpen;
  }
  if (chunk.nextOpen) chunk.nextOpen->prevOpen = chunk.prevOpen;
  chunk.prevOpen = chunk.nextOpen = nullptr;
}

void ComponentPool::freeChunk(Chunk& chunk) {
  if (chunk.open) closeChunk(chunk);
  unpoison(chunk.slot(0), size_t{perChunk_} * stride_);
  --chunks_;
  chunk.~Chunk();
  ::operator delete(&chunk, std::align_val_t{kChunkBytes});
}

}  // namespace quench
