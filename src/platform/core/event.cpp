// Events: persistent scene bindings resolved at call time, then run-time listeners.
#include "platform/core/event.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace rt {

int Event::AddListener(Listener listener) {
  listeners_.emplace_back(nextToken_, std::move(listener));
  return nextToken_++;
}

void Event::RemoveListener(int token) {
  std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
}

void Event::Invoke() const {
  // Copies: a handler may change the bindings or the listeners of this very event.
  auto bindings = persistent;
  for (const EventBinding& b : bindings) {
    if (!b.target) continue;  // its target was destroyed
    Component* c = b.target->GetComponent(b.component);
    if (!c) {
      Log::Warning("event: no " + b.component + " on " + b.target->path());
      continue;
    }
    const HandlerInfo* h = c->classInfo().FindHandler(b.method);
    if (!h) {
      Log::Warning("event: " + b.component + " has no handler " + b.method);
      continue;
    }
    CallHandler(*c, *h, b.arg);
  }
  auto listeners = listeners_;
  for (auto& [token, fn] : listeners) fn();
}

}  // namespace rt
