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
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/core/block_pool.h"

namespace rt {

class Component;

// Names a started routine; it can be awaited and asked whether it is still running. A
// routine's start number is never reused, so a ref never names a later routine in its slot.
struct RoutineRef {
  std::uint64_t seq = 0;   // start number; 0 names no routine
  std::uint32_t slot = 0;  // its place in the engine's table of routines
  bool running() const;
};

class Routine {
 public:
  enum class Wait : std::uint8_t { None, Seconds, Frames, Routine };

  struct promise_type {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from the routines' block pool: routines start and end by the thousand a
    // frame, and a block freed in one frame is still in the cache when the next one starts.
    static void* operator new(std::size_t size) { return BlockPool::Routines().Take(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Routines().Give(frame, size); }

    // Eight bytes, so that the frame of a short routine (a wait and a field set) is one
    // cache line: the rest of what the scheduler knows of it is in its table entry.
    std::uint32_t slot = 0;  // its place in the engine's table of routines
    Wait wait = Wait::None;
    bool running = false;
    bool failed = false;     // ended by an exception: stopped, not finished
    bool awaited = false;    // other routines wait for it to end
  };
  using Handle = std::coroutine_handle<promise_type>;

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
  // Hands the coroutine to the scheduler.
  Handle Release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// co_await WaitForSeconds(s): waits s seconds of scaled game time (stalls at time scale 0).
// A wait always lasts until a later frame, even for s <= 0.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  inline void await_suspend(Routine::Handle h) const noexcept;  // in engine.h
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  inline void await_suspend(Routine::Handle h) const noexcept;  // in engine.h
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
