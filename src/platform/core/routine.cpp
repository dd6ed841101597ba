// Awaiters of timed routines: they record what the routine waits for; the engine resumes it.
#include "platform/core/routine.h"

#include "platform/core/block_pool.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rt {

bool RoutineRef::running() const {
  Engine* e = Engine::CurrentOrNull();
  return seq != 0 && e && e->RoutineRunning(*this);
}

void Routine::promise_type::unhandled_exception() {
  Log::Error("a timed routine failed with an exception and was stopped");
  stopped = true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept { Engine::Current().AwaitSeconds(h, seconds); }

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Engine::Current().AwaitFrame(h); }

void RoutineAwaiter::await_suspend(Routine::Handle h) const noexcept { Engine::Current().AwaitRoutine(h, ref); }

void* Routine::promise_type::operator new(std::size_t size) { return BlockPool::Routines().Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  BlockPool::Routines().Give(frame, size);
}

}  // namespace rt
