// Awaiters of timed routines: they record what the routine waits for; the engine resumes it.
#include "platform/core/routine.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rt {

bool RoutineRef::running() const {
  Engine* e = Engine::CurrentOrNull();
  return id != 0 && e && e->RoutineRunning(id);
}

void Routine::promise_type::unhandled_exception() {
  Log::Error("a timed routine failed with an exception and was stopped");
  stopped = true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept { Engine::Current().AwaitSeconds(h, seconds); }

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Engine::Current().AwaitFrame(h); }

void RoutineAwaiter::await_suspend(Routine::Handle h) const noexcept { Engine::Current().AwaitRoutine(h, ref.id); }

// ---- the frame pool
// Blocks in size classes of 16 bytes up to 2 KiB, carved from 64 KiB slabs that are kept
// for reuse; larger frames use the heap. Routines run on the engine's thread only. Under the
// address sanitizer frames use the heap, so that it still sees every use after free.
namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 128;  // up to 2 KiB
constexpr std::size_t kSlab = 64 * 1024;

// Freed blocks wait on a stack per size class, so taking one reads the stack, not the block.
struct FramePool {
  std::vector<void*> free[kClasses];
  char* slab = nullptr;
  std::size_t slabLeft = 0;

  void* Take(std::size_t cls) {
    if (!free[cls].empty()) {
      void* b = free[cls].back();
      free[cls].pop_back();
      return b;
    }
    const std::size_t bytes = (cls + 1) * kGrain;
    if (slabLeft < bytes) {
      slab = static_cast<char*>(::operator new(kSlab));  // kept for the life of the process
      slabLeft = kSlab;
    }
    void* b = slab;
    slab += bytes;
    slabLeft -= bytes;
    return b;
  }
  void Give(void* p, std::size_t cls) { free[cls].push_back(p); }
};

FramePool& Pool() {
  static FramePool* pool = new FramePool;  // outlives every engine, static ones included
  return *pool;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  if (!kPoolFrames || size > kClasses * kGrain) return ::operator new(size);
  return Pool().Take((size - 1) / kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (!kPoolFrames || size > kClasses * kGrain) return ::operator delete(frame);
  Pool().Give(frame, (size - 1) / kGrain);
}

}  // namespace rt
