// Components: enabling, routines started on them and handlers invoked by name later.
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace rt {

// Guards the component's requests to its engine: enabling changes are passed on when its state
// allows callbacks, and routines start only on a live, undestroyed component. Starting by name and
// delayed calls both look the handler up in the class, then go through the same routine start.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshRun();
  // The flag is already stored, so a change made while inactive is kept without telling the
  // engine.
  if (!live_ || !awoken_ || destroyed_) return;
  if (enabled) engine_->EnableComponent(*this);
  else engine_->DisableComponent(*this);
}

RoutineRef Component::StartRoutine(Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!live_ || destroyed_) {
    Log::Warning("a routine cannot start on " + gameObject().path() + ": its object is inactive");
    // Release gave up ownership, so a refused coroutine frame must be freed here.
    h.destroy();
    return {};
  }
  return engine_->routines_.Start(routineOwner_, h);
}

RoutineRef Component::StartRoutine(std::string_view method) {
  const HandlerInfo* h = class_->FindHandler(method);
  // Handlers taking an argument are refused, since the start below supplies none.
  if (!h || !h->routine || h->arg != ArgKind::None) {
    Log::Error("StartRoutine: " + class_->name + " has no routine \"" + std::string(method) + "\"");
    return {};
  }
  return StartRoutine(h->makeRoutine(*this, std::monostate{}));
}

void Component::StopAllRoutines() { engine_->StopRoutines(*this); }

namespace {
Routine InvokeLater(Component* self, const HandlerInfo* h, float seconds) {
  co_await WaitForSeconds(seconds);
  CallHandler(*self, *h, std::monostate{});
}
}  // namespace

void Component::Invoke(std::string_view method, float seconds) {
  const HandlerInfo* h = class_->FindHandler(method);
  if (!h) {
    Log::Error("Invoke: " + class_->name + " has no handler \"" + std::string(method) + "\"");
    return;
  }
  StartRoutine(InvokeLater(this, h, seconds));
}

}  // namespace rt
