// How the creatures die: the stags through their hit zones' flags, every other creature by
// its name in the last body hit; and the pieces both share (death sound, body clips).
#pragma once
#include <string>

#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"

namespace creatures {

// The clip player on the body's object, or null (no body, or a body without one).
rt::ClipPlayer* ClipsOf(const rt::Transform* body);

// Plays `sound` once on the audio source of `self`'s object when sound effects are on
// ("FX" holds 1).
void PlayDeathSound(rt::Component& self, rt::SoundClip* sound);

// What a stag-type controller does at death beside the common steps.
struct StagDeathStyle {
  bool logHeadShot = false;  // "head shoot" in the log first, for a head-shot death
  bool tagDeadBody = false;  // own object tagged "deadbody" after the sound, before "die"
};

// The death check of the stag-type controllers. Dies when `animstate` is up and a hit flag
// is (head tested first): sound, "die" on `clips`, `animstate` cleared, one head-shot or
// body-shot and one kill counted, `death` set. Returns whether it died in this call.
bool HitZoneDeath(rt::Component& self, rt::ClipPlayer* clips, bool headshoot, bool bodyshoot, bool& animstate,
                  bool& death, rt::SoundClip* deathsound, StagDeathStyle style = {});

// What a creature that dies by its name does at death beside the common steps.
struct NameDeathStyle {
  std::string clip = "die";  // played on the body's clips
  bool sound = true;         // the death sound, when effects are on ("FX" holds 1)
  bool counted = true;       // one kill added to the kill counter
};

// The death test on the last body hit, of every creature but the stags: when `death` is
// down, `alive` up and `name` equals the last body hit's name: the death sound, own object
// tagged "deadbody", the death clip on the body's clips, the body's collider switched off,
// `alive` cleared, the kill counted, `death` set. Returns whether it died in this call.
bool NameDeath(rt::Component& self, const std::string& name, rt::Transform* body, bool& alive, bool& death,
               rt::SoundClip* deathsound, const NameDeathStyle& style = {});

}  // namespace creatures
