// The flee route of the stags.
#include "creatures/flee.h"

namespace creatures {

// Runs one frame of a three-point flee, with `runnumber` carrying the current leg from one call to
// the next.
void FleeLegs(rt::Transform& body, rt::Transform* const (&runpoints)[3], float runSpeed, float rotationSpeed,
              rt::ClipPlayer* clips, float& distance, float& runnumber, const rt::ClipName& runClip,
              const rt::ClipName& standClip) {
  constexpr float kReach = 3.0f;
  // Separate ifs let legs chain: at 2.5 from the first point no step is taken, `runnumber` becomes
  // 2, and the next test already runs towards the second point, overwriting `distance`.
  if (runnumber == 1.0f) {
    distance = Leg(body, runpoints[0]->position(), runSpeed, rotationSpeed, clips, runClip, kReach);
    if (Arrived(distance, kReach)) runnumber = 2;
  }
  if (runnumber == 2.0f) {
    distance = Leg(body, runpoints[1]->position(), runSpeed, rotationSpeed, clips, runClip, kReach);
    if (Arrived(distance, kReach)) runnumber = 3;
  }
  if (runnumber == 3.0f) {
    distance = Leg(body, runpoints[2]->position(), runSpeed, rotationSpeed, clips, runClip, kReach);
    if (Arrived(distance, kReach) && clips) clips->Play(standClip);
  }
}

}  // namespace creatures
