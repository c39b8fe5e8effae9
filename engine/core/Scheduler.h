#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace quench {

class Behaviour;
class World;
struct MethodInfo;

// Routines, delayed calls by name and delayed destruction. Waits due in scaled time sit in one
// heap, waits in unscaled time in another, so a frame in which nothing is due costs a look at
// two heap tops. Nothing started or scheduled in a frame resumes before the next frame.
class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}
  ~Scheduler();

  RoutineId start(Behaviour& owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(Behaviour& owner);
  bool isRunning(RoutineId id) const;

  void invoke(Behaviour& target, const MethodInfo& method, float delay);
  // An empty name cancels every pending call of the target.
  void cancelInvoke(const Behaviour& target, std::string_view name);
  bool isInvoking(const Behaviour& target, std::string_view name) const;

  void destroyLater(ObjectId target, float delay);

  // Resumes what is due; step 5 of the frame.
  void tick();
  size_t routineCount() const { return live_; }

 private:
  struct Slot {
    Routine::Handle handle;
    // The world stops a behaviour's routines before the behaviour goes (deactivation,
    // destruction), so the owner outlives every routine filed here.
    Behaviour* owner = nullptr;
    uint32_t generation = 1;
    bool running = false;
    bool stopRequested = false;
    uint64_t suspendedFrame = 0;
  };
  enum class EntryKind : uint8_t { Routine, Invoke, Destroy };
  struct Entry {
    double due = 0;
    uint64_t seq = 0;
    uint64_t frame = 0;
    EntryKind kind = EntryKind::Routine;
    RoutineId routine;
    ObjectId target;
    const MethodInfo* method = nullptr;
    bool cancelled = false;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
  };

  // Looked up once per due routine, so defined here where every caller can inline it.
  Slot* slot(RoutineId id) {
    if (id.isNull() || id.slot >= slots_.size()) return nullptr;
    Slot& s = slots_[id.slot];
    return (s.generation == id.generation && s.handle) ? &s : nullptr;
  }
  const Slot* slot(RoutineId id) const { return const_cast<Scheduler*>(this)->slot(id); }
  void resume(RoutineId id);
  void resume(Slot& entry, RoutineId id);
  void park(Slot& s, RoutineId id);  // files a routine under the wait it asked for
  void reportError(RoutineId id);
  void release(RoutineId id);
  void push(std::vector<Entry>& heap, Entry e);
  void runHeap(std::vector<Entry>& heap, double now);

  World& world_;
  std::vector<Slot> slots_{Slot{}};  // slot 0 is the null id
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  std::vector<Entry> scaled_, real_;
  // Waiting for the next frame; the second vector is the one being resumed, kept to reuse its
  // storage from frame to frame.
  std::vector<RoutineId> frameWaiters_, frameResuming_;
  std::vector<std::pair<RoutineId, const std::function<bool()>*>> untilWaiters_, untilPolling_;
  uint64_t seq_ = 0;
};

}  // namespace quench
