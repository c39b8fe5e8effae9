#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quench {

// A few threads that live as long as the pool and share out one batch of small jobs at a time
// with the thread that asks for it (a step's overlap tests, say). Threads are made once and
// sleep between batches, so a batch costs a wake-up, never a thread. The caller works on its own
// batch too: a pool of no workers (a machine of one core) runs every batch on the caller alone.
class WorkerPool {
 public:
  // A range of jobs [begin, end) to run on one thread.
  using Jobs = std::function<void(size_t begin, size_t end)>;

  explicit WorkerPool(size_t workers);
  ~WorkerPool();  ///< lets the threads finish (a batch never outlives run) and joins them
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  size_t workerCount() const { return threads_.size(); }

  // Runs every job in [0, count) exactly once, handed out in ranges of `grain` jobs, on the
  // calling thread and on as many workers as there are ranges beyond the caller's first, and
  // returns once all have run. Jobs run at the caller's floating-point settings, whichever thread
  // runs them. If a job throws, no further range starts; the ranges already running finish and
  // the first exception is thrown here. One batch runs at a time: callers on other threads wait
  // their turn, and a job that itself asks this pool for a batch runs that batch inline.
  void run(size_t count, size_t grain, const Jobs& jobs);

  // The engine's pool, made on first use with one worker per core this process may run on,
  // besides the caller's (at most kMaxSharedWorkers).
  static WorkerPool& shared();
  static constexpr size_t kMaxSharedWorkers = 7;
  // How many cores this process may run on (its affinity, where the system tells it), at least 1.
  static size_t usableCores();

 private:
  struct Batch;
  void workerLoop();
  static void work(Batch& batch);

  std::vector<std::thread> threads_;
  std::mutex runMutex_;  ///< one batch at a time
  // Workers sleep on `generation_`, which counts batches (and the stop); a worker joins the open
  // batch after counting itself in `busy_`, and the caller, having closed it, waits for `busy_`
  // to fall to zero: so a batch is never left while a worker may still read it.
  std::atomic<uint32_t> generation_{0};
  std::atomic<Batch*> open_{nullptr};
  std::atomic<uint32_t> busy_{0};
  std::atomic<bool> stopping_{false};
};

}  // namespace quench
