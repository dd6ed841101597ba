// The flee route of the stags: three points run one after another, then a stand at the last.
#pragma once
#include <string>

#include "creatures/leg.h"

namespace creatures {

// One frame of the flee. The legs are tested in order, so a point already within reach
// hands over to the next in the same frame: `runnumber` 1 runs to runpoints[0], 2 to
// runpoints[1], 3 to runpoints[2] (the last: arriving there replays `standClip` every
// frame). `distance` keeps the last leg's measure.
void FleeLegs(rt::Transform& body, rt::Transform* const (&runpoints)[3], float runSpeed, float rotationSpeed,
              rt::ClipPlayer* clips, float& distance, float& runnumber, const rt::ClipName& runClip = kRunClip,
              const rt::ClipName& standClip = kSwingClip);

}  // namespace creatures
