// The kill counter and the target check: when the mission's total is reached the clock
// freezes and the hunt is won 2 s later.
#pragma once
#include <limits>

#include "platform/core/runtime.h"

class VuvureCounter : public rt::Behaviour {
 public:
  // Mission record: how many creatures must be killed (set by a level button).
  static int totalanimals;
  // Kill counter, 0 at every hunt start; each creature adds to it once, at its death.
  static int killedanimals;
  static int headshoots;  // kills through a head zone (stag-type creatures only)
  static int bodyshoots;  // kills through a body zone (stag-type creatures only)

  int totalkilled = 0;  // headshoots + bodyshoots as of the last frame

  void Start() override;
  void Update() override;
  // Waits 2 s of scaled time, then declares success.
  rt::Routine waitcomplete();

  static void Reflect(rt::ClassBuilder<VuvureCounter>& c);

 private:
  void StartWait();
  // The game clock when the last wait started (NaN: none yet this hunt).
  double waitStartedAt_ = std::numeric_limits<double>::quiet_NaN();
};
