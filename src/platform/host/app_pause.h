// What happens when the player leaves the game (a phone sends it to the background; on the
// desktop the window loses focus or is minimised) and comes back. The platform does the
// global audio pause; the game registers its own hooks (the hunt's pause button) at start-up,
// so that the platform never names game code.
#pragma once
#include <functional>
#include <string>

#include "platform/core/world.h"

namespace rt {

class Engine;

class AppPause {
 public:
  using Hook = std::function<void(World&)>;
  // From a static initialiser of a game module: `hook` runs each time the player leaves.
  static bool Register(std::string name, Hook hook);

  // The player left: the store is flushed to disk, then the global audio pause, then every hook
  // in registration order. A second call before Return only flushes again (a minimise after a
  // focus loss is one leave).
  static void Leave(Engine& engine);
  // The player is back: the audio pause ends; whatever a hook paused stays paused until the
  // player resumes it, as after a phone call.
  static void Return(Engine& engine);
  static bool away(const Engine& engine);
};

}  // namespace rt
