// What the wolves, bears and lion share: the death test on their name, the bite on the
// player's health, the charge's last leg, and the wandering bears' walk and run.
#pragma once
#include <string>

#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"

namespace creatures {

// How a predator dies, beside the common steps. (The boars' and rabbits' NameMatchDeath in
// creature_death.h is the plain "die", sound and kill of this.)
struct PredatorDeath {
  std::string clip = "die";  // played on the body's clips
  bool sound = true;         // the death sound, when effects are on ("FX" holds 1)
  bool counted = true;       // one kill added to the kill counter
};

// The death test on the last body hit: when `death` is down, `alive` up and `name` equals
// the last body hit's name: the death sound, own object tagged "deadbody", the death clip,
// the body's collider switched off, `alive` cleared, the kill counted, `death` set.
// Returns whether the creature died in this call.
bool NameDeath(rt::Component& self, const std::string& name, rt::Transform* body, bool& alive, bool& death,
               rt::SoundClip* deathsound, const PredatorDeath& style = {});

// A bite or claw: lowers the player's health by `damage` while it is 0 or more, so it ends
// at most one bite below 0.
void Bite(float damage);

// The charge's last leg: a leg to the player with "run" that moves while farther than
// `reach`; when the distance measured before the step is less than `reach`, plays
// `biteClip` and bites `damage`. Returns the distance.
float PlayerLeg(rt::Transform& body, const rt::Transform& player, float speed, float rotationSpeed,
                rt::ClipPlayer* clips, float reach, const rt::ClipName& biteClip, float damage);

// The wandering bears' step: "walk" cross-faded on the body's clips over 0.1 s, then one
// step of the tour of tagged targets by the controller's own object `self`.
void Wander(rt::Transform& self, rt::Transform* body, int& path, int way1, int way2, int way3, rt::Object*& current,
            rt::Vector3& targetPosition, float speed);

// Runs `self` straight at `target` in its own horizontal plane: `targetPosition` := the
// target at self's height, self looks at it and moves by at most speed × frame time.
void RunAt(rt::Transform& self, rt::Vector3 target, rt::Vector3& targetPosition, float speed);

}  // namespace creatures
