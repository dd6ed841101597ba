// The lifecycle events of SDL: leaving, coming back, and the flushes that go with them.
#include "platform/host/app_events.h"
#include "platform/core/engine.h"

#include <SDL_events.h>

#include "platform/host/app_pause.h"
#include "platform/prefs/prefs.h"

namespace rt {

bool HandleLifecycleEvent(Engine& engine, const SDL_Event& e) {
  // SDL also hands a phone's will-enter-background to event watchers at once, but on the
  // system's own thread; the store belongs to this one, and SDL keeps this thread running
  // until it has taken the event from the queue, so it is handled here.
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND: AppPause::Leave(engine); return true;
    case SDL_APP_DIDENTERBACKGROUND:
    case SDL_APP_TERMINATING:
      Prefs::Flush();  // whatever the pause itself wrote
      return true;
    case SDL_APP_DIDENTERFOREGROUND: AppPause::Return(engine); return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: AppPause::Leave(engine); return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: AppPause::Return(engine); return true;
        default: return false;
      }
    default: return false;
  }
}

}  // namespace rt
