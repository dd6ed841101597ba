// The shooting kit's hit receiver base.
#include "platform/kit/hit_receiver.h"

#include "platform/audio/audio_source.h"

// Gives a hit zone its scene fields, a randomly picked impact sound and an empty strike handler
// for derived zones to override.
void AS_BulletHiter::Reflect(rt::ClassBuilder<AS_BulletHiter>& c) {
  c.Field("PositionFocusOffset", &AS_BulletHiter::PositionFocusOffset, rt::ranges::kPosition);
  c.Field("ParticleHit", &AS_BulletHiter::ParticleHit);
  c.Field("RootObject", &AS_BulletHiter::RootObject);
  c.Field("Sounds", &AS_BulletHiter::Sounds);
}
DINO_COMPONENT(AS_BulletHiter)

void AS_BulletHiter::AddAudio(rt::Vector3 point) {
  if (Sounds.empty()) return;
  rt::SoundClip* clip = Sounds[static_cast<std::size_t>(rt::Random::Range(0, static_cast<int>(Sounds.size())))];
  // A null entry in Sounds makes its draw silent.
  if (clip) rt::AudioSource::PlayClipAtPoint(clip, point);
}

// Plays nothing itself: an override that wants the impact sound calls AddAudio.
void AS_BulletHiter::OnHit(const rt::RaycastHit&, AS_Bullet*) {}
