// What the system does to the game through SDL's events: a phone sending it to the background
// and back, the desktop's window losing and gaining focus. The window's loop hands every event
// here first; headless tests push the same events.
#pragma once
#include "platform/core/world.h"

union SDL_Event;

namespace rt {

class Engine;

// Handles `e` when it says the player left or came back, and returns true; false for any other
// event. Leaving (SDL's will-enter-background on a phone; focus loss, minimising or hiding on the
// desktop) flushes the store to disk before the game pauses (AppPause::Leave): a phone may kill a
// backgrounded app at once. Having entered the background, and being terminated, flush again.
bool HandleLifecycleEvent(Engine& engine, const SDL_Event& e);

}  // namespace rt
