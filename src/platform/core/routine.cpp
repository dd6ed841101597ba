// Awaiters of timed routines: they record what the routine waits for; the engine resumes it.
#include "platform/core/routine.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rt {

bool RoutineRef::running() const {
  Engine* e = Engine::CurrentOrNull();
  return seq != 0 && e && e->routines_.Running(*this);
}

void RoutinePromise::unhandled_exception() {
  Log::Error("a timed routine failed with an exception and was stopped");
  failed = true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  Engine::Current().routines_.AwaitSeconds(h, seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Engine::Current().routines_.AwaitFrame(h); }

void RoutineAwaiter::await_suspend(Routine::Handle h) const noexcept {
  Engine::Current().routines_.AwaitRoutine(h, ref);
}

}  // namespace rt
