// The engine's clocks as one value, so that a recorded hunt can be played again from the same
// moment: the clock seconds the game reads (and their fractions) and the physics steps' phase
// depend on them (Engine::clock, Engine::RestoreClock).
#pragma once
#include <cstdint>

namespace rt {

struct EngineClock {
  double time = 0, unscaledTime = 0, physicsAccumulator = 0;
  std::uint64_t frameCount = 0;
  float timeScale = 1;
};

}  // namespace rt
