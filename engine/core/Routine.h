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
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = request; }
  void await_resume() const noexcept {}
};
struct UntilAwaiter {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = {WaitKind::Until, 0, &condition}; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time; 0 resumes in the next frame.
inline detail::WaitAwaiter waitForSeconds(double seconds) { return {{WaitKind::ScaledSeconds, seconds, nullptr}}; }
// Waits `seconds` of unscaled time, running on while the time scale is 0.
inline detail::WaitAwaiter waitForRealSeconds(double seconds) { return {{WaitKind::RealSeconds, seconds, nullptr}}; }
// Waits one frame.
inline detail::WaitAwaiter nextFrame() { return {{WaitKind::Frame, 0, nullptr}}; }
// Resumes in the first frame in which `condition` returns true (checked once a frame).
inline detail::UntilAwaiter waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

// Identifies a started routine, for stopping it. Stale ids are ignored.
struct RoutineId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool isNull() const { return slot == 0; }
};

}  // namespace quench
