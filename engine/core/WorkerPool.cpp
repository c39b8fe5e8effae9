#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <exception>
#include <string>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

#include "engine/core/Log.h"

namespace quench {

namespace {
// The pool whose job this thread is running, if any: a batch asked for from inside a job runs
// inline rather than waiting on the batch it is part of.
thread_local const WorkerPool* tRunningJobOf = nullptr;

// Runs [0, count) in ranges of `grain` on this thread alone; an exception ends the batch.
void runWorkerJobsInline(size_t count, size_t grain, const WorkerPool::Jobs& jobs) {
  for (size_t begin = 0; begin < count; begin += grain) jobs(begin, std::min(begin + grain, count));
}
}  // namespace

struct WorkerPool::Batch {
  Batch(const Jobs& j, size_t n, size_t g) : jobs(j), count(n), grain(g) { std::fegetenv(&floatingPoint); }
  const Jobs& jobs;
  size_t count, grain;
  std::fenv_t floatingPoint;  ///< the caller's rounding and exception settings
  std::atomic<size_t> next{0};  ///< the first job of the next range to hand out
  std::atomic<bool> failed{false};
  std::exception_ptr error;  ///< the first exception, written once by whoever set `failed`
};

WorkerPool::WorkerPool(size_t workers) {
  threads_.reserve(workers);
  for (size_t i = 0; i < workers; ++i) {
    try {
      threads_.emplace_back([this] { workerLoop(); });
    } catch (const std::system_error& e) {
      // Fewer workers only make batches slower; every job still runs, on the threads there are.
      Log::error("WorkerPool: could not start worker thread " + std::to_string(i + 1) + " of " +
                 std::to_string(workers) + " (" + e.what() + "); going on with " + std::to_string(i) +
                 ". The process may be at its limit of threads (ulimit -u) or memory.");
      break;
    }
  }
}

WorkerPool::~WorkerPool() {
  stopping_ = true;
  generation_.fetch_add(1);
  generation_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::work(Batch& batch) {
  for (;;) {
    if (batch.failed.load(std::memory_order_relaxed)) return;
    const size_t begin = batch.next.fetch_add(batch.grain, std::memory_order_relaxed);
    if (begin >= batch.count) return;
    try {
      batch.jobs(begin, std::min(begin + batch.grain, batch.count));
    } catch (...) {
      if (!batch.failed.exchange(true)) batch.error = std::current_exception();
    }
  }
}

void WorkerPool::workerLoop() {
  tRunningJobOf = this;
  uint32_t seen = 0;
  for (;;) {
    generation_.wait(seen);
    seen = generation_.load();
    if (stopping_) return;
    // Counted in before looking: a caller that closes its batch after this waits for us, and one
    // that closed it before leaves nothing open to see.
    busy_.fetch_add(1);
    if (Batch* batch = open_.load()) {
      std::fesetenv(&batch->floatingPoint);
      work(*batch);
    }
    if (busy_.fetch_sub(1) == 1) busy_.notify_all();
  }
}

void WorkerPool::run(size_t count, size_t grain, const Jobs& jobs) {
  if (count == 0) return;
  grain = std::max<size_t>(grain, 1);
  const size_t ranges = (count + grain - 1) / grain;
  if (threads_.empty() || ranges == 1 || tRunningJobOf == this) {
    runWorkerJobsInline(count, grain, jobs);
    return;
  }
  std::lock_guard oneBatch(runMutex_);
  Batch batch(jobs, count, grain);
  open_.store(&batch);
  generation_.fetch_add(1);
  // Waking a thread is most of what a small batch costs: only as many as there are ranges for.
  const size_t helpers = std::min(threads_.size(), ranges - 1);
  if (helpers == threads_.size()) generation_.notify_all();
  else for (size_t i = 0; i < helpers; ++i) generation_.notify_one();
  const WorkerPool* outer = tRunningJobOf;  // the caller may be a job of another pool
  tRunningJobOf = this;
  work(batch);
  tRunningJobOf = outer;
  // Close the batch to latecomers, then wait for the workers inside it: it lives on this stack.
  open_.store(nullptr);
  for (uint32_t inside = busy_.load(); inside != 0; inside = busy_.load()) busy_.wait(inside);
  if (batch.error) std::rethrow_exception(batch.error);
}

size_t WorkerPool::usableCores() {
#ifdef __linux__
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(CPU_COUNT(&cores), 1);
#endif
  return std::max(std::thread::hardware_concurrency(), 1u);
}

WorkerPool& WorkerPool::shared() {
  static WorkerPool pool(std::min(usableCores() - 1, kMaxSharedWorkers));
  return pool;
}

}  // namespace quench
