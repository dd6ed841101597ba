// Timed routines: C++20 coroutines that wait on the game clock, a frame or another routine.
//
//   Routine Stag_Controller::Waitlook() {
//     bulletfire = true;
//     co_await WaitForSeconds(3.0f);
//     runmode = true;
//   }
//   ... StartRoutine(Waitlook());
//
// A routine belongs to the component that started it. Starting runs it at once up to its
// first wait; it resumes in the routine step of the frame in which its wait is over, after
// the frame callbacks. It stops when its component is destroyed or its object deactivated.
#pragma once
#include <coroutine>
#include <cstdint>
#include <utility>

namespace rt {

struct RoutinePromise;  // the scheduler's side of a routine

// Names a started routine; it can be awaited and asked whether it is still running. A
// routine's start number is never reused, so a ref never names a later routine in its slot.
struct RoutineRef {
  std::uint64_t seq = 0;   // start number; 0 names no routine
  std::uint32_t slot = 0;  // its place in the engine's table of routines
  bool running() const;
};

// What a routine handler returns; Component::StartRoutine hands it to the scheduler.
class Routine {
 public:
  using promise_type = RoutinePromise;
  using Handle = std::coroutine_handle<RoutinePromise>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }  // hands the coroutine to the scheduler

 private:
  friend struct RoutinePromise;
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// co_await WaitForSeconds(s): waits s seconds of scaled game time (stalls at time scale 0).
// A wait always lasts until a later frame, even for s <= 0.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await ref: resumes as soon as the routine named by `ref` has finished or stopped.
struct RoutineAwaiter {
  RoutineRef ref;
  bool await_ready() const noexcept { return !ref.running(); }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
inline RoutineAwaiter operator co_await(RoutineRef ref) { return RoutineAwaiter{ref}; }

}  // namespace rt

// The promise is complete here so that every routine's frame is allocated inline.
#include "platform/core/detail/routine_promise.h"
