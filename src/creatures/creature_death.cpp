// How the creatures die.
#include "creatures/creature_death.h"

#include "hunt/rules/hit_zones.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"

namespace creatures {

rt::ClipPlayer* ClipsOf(const rt::Transform* body) {
  return body ? body->gameObject().GetComponent<rt::ClipPlayer>() : nullptr;
}

void PlayDeathSound(rt::Component& self, rt::SoundClip* sound) {
  // Any stored value other than 1 mutes the sound.
  if (rt::Prefs::GetInt(keys::kFx) != 1) return;
  // Looked up on the controller's object, not on the body. Without a source only a warning is
  // logged, and the caller carries on with the death.
  rt::AudioSource* source = self.GetComponent<rt::AudioSource>();
  if (!source) {
    rt::Log::Warning(self.gameObject().path() + ": no audio source for the death sound");
    return;
  }
  source->PlayOneShot(sound);
}

bool HitZoneDeath(rt::Component& self, rt::ClipPlayer* clips, bool headshoot, bool bodyshoot, bool& animstate,
                  bool& death, rt::SoundClip* deathsound, StagDeathStyle style) {
  // With both flags up the head wins: one head shot and one kill are counted, and no body shot.
  bool byHead = headshoot && animstate;
  if (!byHead && !(bodyshoot && animstate)) return false;
  if (byHead && style.logHeadShot) rt::Log::Info("head shoot");
  PlayDeathSound(self, deathsound);
  if (style.tagDeadBody) self.gameObject().SetTag("deadbody");
  if (clips) clips->Play("die");
  // This is what stops a second death: the hit flags are not cleared here, and the test at the top
  // does not look at death.
  animstate = false;
  if (byHead) ++VuvureCounter::headshoots;
  else ++VuvureCounter::bodyshoots;
  ++VuvureCounter::killedanimals;
  death = true;
  return true;
}

bool NameDeath(rt::Component& self, const std::string& name, rt::Transform* body, bool& alive, bool& death,
               rt::SoundClip* deathsound, const NameDeathStyle& style) {
  // Either flag alone blocks a repeat, so a name that stays in Hit_Body on later frames does not
  // count the same creature twice.
  if (death || !alive || name != Hit_Body::name) return false;
  if (style.sound) PlayDeathSound(self, deathsound);
  // The tag goes on the controller's object, while the clip and the collider belong to the body,
  // which may be another object. With a null body the creature still dies and is counted.
  self.gameObject().SetTag("deadbody");
  if (rt::ClipPlayer* clips = ClipsOf(body)) clips->Play(style.clip);
  if (body)
    if (rt::Collider* collider = body->gameObject().GetComponent<rt::Collider>()) collider->SetEnabled(false);
  alive = false;
  if (style.counted) ++VuvureCounter::killedanimals;
  death = true;
  return true;
}

}  // namespace creatures
