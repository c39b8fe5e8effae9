#pragma once
// Resumable routines on C++20 coroutines. A behaviour's member returning `Routine` is started
// with Behaviour::startRoutine; it runs synchronously up to its first wait:
//
//   Routine Door::open() {
//     co_await waitForSeconds(2);      // scaled game time; stands still at time scale 0
//     co_await waitForRealSeconds(1);  // unscaled time
//     co_await nextFrame();            // one frame, whatever the time scale
//   }
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace quench {

enum class WaitKind { None, Frame, ScaledSeconds, RealSeconds, Until };

// What a suspended routine waits for. Plain data, so a wait costs no allocation: a condition
// stays in the awaiter, which lives in the routine's frame until the routine resumes.
struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  const std::function<bool()>* condition = nullptr;  ///< for WaitKind::Until, polled once a frame
};

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
// The request is written field by field: copying it whole right after building it makes the
// CPU read back two fresh narrow stores as one wide load, a stall that cost more than the rest
// of a resume.
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    WaitRequest& w = h.promise().wait;
    w.kind = kind;
    w.seconds = seconds;
    w.condition = nullptr;
  }
  void await_resume() const noexcept {}
};
struct UntilAwaiter {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    WaitRequest& w = h.promise().wait;
    w.kind = WaitKind::Until;
    w.seconds = 0;
    w.condition = &condition;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time; 0 resumes in the next frame.
inline detail::WaitAwaiter waitForSeconds(double seconds) { return {WaitKind::ScaledSeconds, seconds}; }
// Waits `seconds` of unscaled time, running on while the time scale is 0.
inline detail::WaitAwaiter waitForRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds}; }
// Waits one frame.
inline detail::WaitAwaiter nextFrame() { return {WaitKind::Frame, 0}; }
// Resumes in the first frame in which `condition` returns true (checked once a frame).
inline detail::UntilAwaiter waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

// Identifies a started routine, for stopping it. Stale ids are ignored.
struct RoutineId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool isNull() const { return slot == 0; }
};

}  // namespace quench
