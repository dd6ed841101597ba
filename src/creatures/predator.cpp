// What the wolves, bears and lion share.
#include "creatures/predator.h"

#include "creatures/leg.h"
#include "hunt/rules/player_health.h"

namespace creatures {

// Turns closeness to the player into lost health. PlayerLeg hands its hits to Bite, which stops
// once health is negative: from 1, a bite of 2 leaves -1 and the next changes nothing.
void Bite(float damage) {
  if (PlayerHealth::playerhealth >= 0) PlayerHealth::playerhealth -= damage;
}

float PlayerLeg(rt::Transform& body, const rt::Transform& player, float speed, float rotationSpeed,
                rt::ClipPlayer* clips, float reach, const rt::ClipName& biteClip, float damage) {
  // The leg moves only above `reach`, so a frame that bites neither turns nor steps.
  float distance = Leg(body, player.position(), speed, rotationSpeed, clips, kRunClip, reach);
  // Exactly `reach` is neither a step nor a bite.
  if (distance < reach) {
    if (clips) clips->Play(biteClip);
    Bite(damage);
  }
  return distance;
}

void RunAt(rt::Transform& self, rt::Vector3 target, rt::Vector3& targetPosition, float speed) {
  rt::Vector3 here = self.position();
  targetPosition = {target.x, here.y, target.z};
  self.LookAt(targetPosition);
  // MoveTowards cannot overshoot: at speed 3 and a 0.1 s frame, a target 0.2 away is reached
  // exactly.
  self.SetPosition(rt::Vector3::MoveTowards(here, targetPosition, speed * rt::Time::deltaTime()));
}

}  // namespace creatures
