// A routine's promise: what its coroutine frame holds for the scheduler, and where frames live.
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>

#include "platform/core/detail/block_pool.h"
#include "platform/core/routine.h"

namespace rt {

struct RoutinePromise {
  enum class Wait : std::uint8_t { None, Seconds, Frames, Routine };

  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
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
  bool failed = false;   // ended by an exception: stopped, not finished
  bool awaited = false;  // other routines wait for it to end
};
static_assert(sizeof(RoutinePromise) == 8, "a short routine's frame must stay one cache line");

}  // namespace rt
