// What the wolves, bears and lion share: the bite on the player's health, the charge's last
// leg, and the wandering bears' run.
#pragma once
#include <string>

#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"

namespace creatures {

// A bite or claw: lowers the player's health by `damage` while it is 0 or more, so it ends
// at most one bite below 0.
void Bite(float damage);

// The charge's last leg: a leg to the player with "run" that moves while farther than
// `reach`; when the distance measured before the step is less than `reach`, plays
// `biteClip` and bites `damage`. Returns the distance.
float PlayerLeg(rt::Transform& body, const rt::Transform& player, float speed, float rotationSpeed,
                rt::ClipPlayer* clips, float reach, const rt::ClipName& biteClip, float damage);

// Runs `self` straight at `target` in its own horizontal plane: `targetPosition` := the
// target at self's height, self looks at it and moves by at most speed × frame time.
void RunAt(rt::Transform& self, rt::Vector3 target, rt::Vector3& targetPosition, float speed);

}  // namespace creatures
