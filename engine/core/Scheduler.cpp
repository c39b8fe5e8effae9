/*
 * Runs coroutine routines, delayed method calls and delayed destruction from one per-frame tick().
 * start() gives a routine a slot and runs it to its first wait; each resume then files it by that
 * wait in a time heap, the next-frame list or the polled-condition list, and tick() drains these
 * in that order. Ids pair a slot index with a generation, so queues may keep ids of released
 * routines: slot() rejects them when their turn comes. World time must be advanced before tick(),
 * since due times and frame stamps are compared with it.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace quench {

Scheduler::~Scheduler() {
  for (Slot& s : slots_)
    if (s.handle) s.handle.destroy();
}

RoutineId Scheduler::start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  uint32_t index;
  // Slot 0 is occupied from construction, so the first routine gets index 1. Freed indices are
  // reused before the vector grows.
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  Slot& s = slots_[index];
  s.handle = h;
  s.owner = &owner;
  s.running = false;
  s.stopRequested = false;
  ++live_;
  RoutineId id{index, s.generation};
  owner.routines_.push_back(id);
  resume(id);  // runs synchronously up to its first wait
  // A routine that finished, threw or stopped itself before its first wait is already released, so
  // the caller gets a null id.
  return isRunning(id) ? id : RoutineId{};
}

bool Scheduler::isRunning(RoutineId id) const { return slot(id) != nullptr; }

void Scheduler::release(RoutineId id) {
  Slot* s = slot(id);
  if (!s) return;
  // Must come before the owner is cleared below, as the list to clean is reached through it.
  std::erase_if(s->owner->routines_,
                [&](const RoutineId& r) { return r.slot == id.slot && r.generation == id.generation; });
  s->handle.destroy();
  s->handle = {};
  s->owner = nullptr;
  // Invalidates every id handed out for this use of the slot. After {3, 1} is released, the next
  // routine there is {3, 2}, and a queued {3, 1} no longer resolves.
  ++s->generation;
  free_.push_back(id.slot);
  --live_;
}

void Scheduler::stop(RoutineId id) {
  Slot* s = slot(id);
  if (!s) return;
  // A coroutine's frame can't be destroyed while it is executing, so only a flag is set; resume()
  // releases the routine once control returns.
  if (s->running) {
    // A routine stopping itself: finish after it suspends.
    s->stopRequested = true;
    return;
  }
  release(id);
}

void Scheduler::stopAll(Behaviour& owner) {
  // Iterates over a copy because release() erases from owner.routines_.
  auto ids = owner.routines_;
  for (RoutineId id : ids) stop(id);
}

void Scheduler::resume(RoutineId id) {
  if (Slot* s = slot(id)) resume(*s, id);
}

// The path every due routine takes; waiting for the next frame, the common case, is filed
// right here rather than through park().
inline void Scheduler::resume(Slot& entry, RoutineId id) {
  if (entry.stopRequested) [[unlikely]] {
    release(id);
    return;
  }
  Routine::Handle h = entry.handle;
  entry.running = true;
  h.resume();
  Slot& s = slots_[id.slot];  // the slot vector may have grown during the resume
  s.running = false;
  Routine::promise_type& p = h.promise();
  // Checked before done(), since a routine ended by an exception should be logged, not just
  // released.
  if (p.error) [[unlikely]] {
    reportError(id);
    return;
  }
  if (h.done() || s.stopRequested) [[unlikely]] {
    release(id);
    return;
  }
  if (p.wait.kind == WaitKind::Frame || p.wait.kind == WaitKind::None) {
    // Lets tick() tell a routine filed during the current frame from one that has waited a frame.
    s.suspendedFrame = world_.time().frameCount;
    p.wait.kind = WaitKind::None;
    frameWaiters_.push_back(id);
    return;
  }
  park(s, id);
}

void Scheduler::reportError(RoutineId id) {
  Slot& s = slots_[id.slot];
  // Taken out of the promise first, because release() destroys the coroutine frame that holds it.
  auto error = std::exchange(s.handle.promise().error, nullptr);
  std::string what = "unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  // The owner is read here, before release() clears it.
  Log::error("A routine of " + s.owner->type().name + " on \"" + s.owner->gameObject().name() + "\" stopped: " + what);
  release(id);
}

void Scheduler::park(Slot& s, RoutineId id) {
  const Time& t = world_.time();
  s.suspendedFrame = t.frameCount;
  WaitRequest& request = s.handle.promise().wait;
  const WaitRequest w = request;
  // A suspension through anything other than our waits leaves the kind at None: next frame.
  request.kind = WaitKind::None;
  switch (w.kind) {
    case WaitKind::ScaledSeconds:
      // A negative wait counts as zero. At time 10, a wait of -2 is due at 10, yet the frame stamp
      // still holds it until the next frame.
      push(scaled_, Entry{t.time + std::max(0.0, w.seconds), 0, t.frameCount, EntryKind::Routine, id, {}, nullptr, false});
      break;
    case WaitKind::RealSeconds:
      push(real_, Entry{t.unscaledTime + std::max(0.0, w.seconds), 0, t.frameCount, EntryKind::Routine, id, {}, nullptr,
                        false});
      break;
    case WaitKind::Until:
      untilWaiters_.emplace_back(id, w.condition);
      break;
    case WaitKind::Frame:
    case WaitKind::None:
      frameWaiters_.push_back(id);
      break;
  }
}

void Scheduler::push(std::vector<Entry>& heap, Entry e) {
  // Breaks ties in due time: of two entries due at 5.0 with seq 7 and 8, Later puts 7 on top, so
  // equal times run in filing order.
  e.seq = ++seq_;
  heap.push_back(e);
  std::push_heap(heap.begin(), heap.end(), Later{});
}

void Scheduler::invoke(Behaviour& target, const MethodInfo& method, float delay) {
  const Time& t = world_.time();
  push(scaled_, Entry{t.time + std::max(0.0f, delay), 0, t.frameCount, EntryKind::Invoke, {}, target.id(), &method,
                      false});
}

void Scheduler::cancelInvoke(const Behaviour& target, std::string_view name) {
  // Entries are flagged, not erased, which keeps the heap order intact; runHeap() drops them when
  // they come due.
  for (Entry& e : scaled_)
    if (e.kind == EntryKind::Invoke && e.target == target.id() && (name.empty() || e.method->name == name))
      e.cancelled = true;
}

bool Scheduler::isInvoking(const Behaviour& target, std::string_view name) const {
  return std::any_of(scaled_.begin(), scaled_.end(), [&](const Entry& e) {
    return e.kind == EntryKind::Invoke && !e.cancelled && e.target == target.id() &&
           (name.empty() || e.method->name == name);
  });
}

void Scheduler::destroyLater(ObjectId target, float delay) {
  const Time& t = world_.time();
  push(scaled_, Entry{t.time + std::max(0.0f, delay), 0, t.frameCount, EntryKind::Destroy, {}, target, nullptr, false});
}

void Scheduler::runHeap(std::vector<Entry>& heap, double now) {
  const uint64_t frame = world_.time().frameCount;
  std::vector<Entry> notYet;  // due, but filed this frame: they wait for the next one
  // Frame deltas are floats: 25 frames of 0.02 s add up to a hair under 0.5 s, and a 0.5 s
  // wait must still end on the 25th frame.
  constexpr double kTolerance = 1e-5;
  while (!heap.empty() && heap.front().due <= now + kTolerance) {
    std::pop_heap(heap.begin(), heap.end(), Later{});
    // Copied out before running, as the call may push to this same heap and move its storage.
    Entry e = heap.back();
    heap.pop_back();
    if (e.cancelled) continue;
    // Set aside instead of pushed straight back, since a due entry would return to the top and
    // this loop would not end.
    if (e.frame == frame) {
      notYet.push_back(e);
      continue;
    }
    switch (e.kind) {
      case EntryKind::Routine:
        resume(e.routine);
        break;
      case EntryKind::Invoke:
        // The target is held by id and looked up only now, so a call whose target is gone or being
        // destroyed is dropped.
        if (auto* b = dynamic_cast<Behaviour*>(Object::resolve(e.target)); b && !b->isBeingDestroyed())
          e.method->invoke(*b, MethodArg{});
        break;
      case EntryKind::Destroy:
        if (Object* o = Object::resolve(e.target)) {
          if (auto* go = dynamic_cast<GameObject*>(o)) {
            world_.destroy(*go);
          } else if (auto* c = dynamic_cast<Component*>(o)) {
            world_.destroy(*c);
          }
        }
        break;
    }
  }
  for (Entry& e : notYet) {
    heap.push_back(e);
    std::push_heap(heap.begin(), heap.end(), Later{});
  }
}

void Scheduler::tick() {
  const Time& t = world_.time();
  runHeap(scaled_, t.time);
  runHeap(real_, t.unscaledTime);

  if (!frameWaiters_.empty()) {
    // Resumed routines file their next wait in frameWaiters_, so the loop walks the swapped-out
    // list, which stays unchanged.
    frameResuming_.swap(frameWaiters_);
    const uint64_t frame = t.frameCount;
    for (RoutineId id : frameResuming_) {
      Slot* s = slot(id);
      if (!s) continue;
      // True for routines the heaps resumed earlier in this tick that then asked for the next
      // frame; they are refiled, not run twice.
      if (s->suspendedFrame == frame) {
        frameWaiters_.push_back(id);
      } else {
        resume(*s, id);
      }
    }
    frameResuming_.clear();
  }
  if (!untilWaiters_.empty()) {
    untilPolling_.swap(untilWaiters_);
    for (auto [id, condition] : untilPolling_) {
      const Slot* s = slot(id);
      if (!s) continue;
      // The condition is called only after the slot proves live, and not in the frame the wait
      // began. While false, it is refiled and polled once per tick.
      if (s->suspendedFrame != t.frameCount && (*condition)()) {
        resume(id);
      } else {
        untilWaiters_.emplace_back(id, condition);
      }
    }
    untilPolling_.clear();
  }
}

}  // namespace quench
