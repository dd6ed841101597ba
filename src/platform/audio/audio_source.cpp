// Audio sources: plays, one-shots, stopping on disable, and the one-shot sound object.
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_service.h"
#include "platform/core/log.h"
#include "platform/core/missing_service.h"

namespace rt {

// Turns requests on a source into voices of its world's AudioService, which holds what is
// sounding; the source keeps just its settings and the last warning. Play and PlayOneShot go
// through Audible before they look at the clip, while Stop goes straight to the service so that it
// also works from OnDisable. PlayClipAtPoint builds a temporary object and runs the same Play on
// it.
void AudioSource::Reflect(ClassBuilder<AudioSource>& c) {
  c.Field("clip", &AudioSource::clip);
  c.Field("loop", &AudioSource::loop);
  c.Field("playOnAwake", &AudioSource::playOnAwake);
  c.Field("volume", &AudioSource::volume);
  c.Field("pitch", &AudioSource::pitch);
  c.Field("priority", &AudioSource::priority);
  c.Field("music", &AudioSource::music);
  c.Field("spatial", &AudioSource::spatial);
  c.Field("minDistance", &AudioSource::minDistance);
  c.Field("maxDistance", &AudioSource::maxDistance);
  c.Handler("Play", &AudioSource::Play);
  c.Handler("Stop", &AudioSource::Stop);
}
DINO_COMPONENT(AudioSource)

namespace {
AudioService* ServiceOf(const Component& c) { return c.gameObject().world().GetService<AudioService>(); }
}  // namespace

void AudioSource::WarnOnce(const std::string& message) {
  // Just the latest message is remembered, so the messages A, A, B, A log three lines.
  if (warned_ == message) return;  // a source played every frame should not flood the log
  warned_ = message;
  Log::Warning("AudioSource on " + gameObject().path() + ": " + message);
}

bool AudioSource::Audible(const char* what) {
  if (!isActiveAndEnabled()) {
    WarnOnce(std::string("cannot ") + what + " while disabled or inactive");
    return false;
  }
  // Once this test has passed, callers use ServiceOf without a null check. The global pause is not
  // tested here but in StartVoice.
  if (!ServiceOf(*this)) {
    ReportMissingService(&gameObject().world(), "AudioService", "sounds are not played");
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!Audible("play")) return;
  if (!clip) return WarnOnce("Play without a clip");
  AudioService* s = ServiceOf(*this);
  // Clip only, so one-shots ring on. It must come before StartVoice, or it would stop the new
  // voice too.
  s->StopVoices(*this, true);
  s->StartVoice(*this, *clip, false, loop, volume);
}

void AudioSource::Stop() {
  if (AudioService* s = ServiceOf(*this)) s->StopVoices(*this);
}

void AudioSource::PlayOneShot(SoundClip* sound, float volumeScale) {
  if (!Audible("play a one-shot")) return;
  if (!sound) return WarnOnce("PlayOneShot without a clip");
  ServiceOf(*this)->StartVoice(*this, *sound, true, false, volume * volumeScale);
}

bool AudioSource::isPlaying() const {
  AudioService* s = ServiceOf(*this);
  return s && s->IsSounding(*this);
}

void AudioSource::OnEnable() {
  // Testing the clip here keeps a source without one from warning when it is enabled.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::PlayClipAtPoint(SoundClip* sound, Vector3 position, float volume) {
  if (!sound) {
    Log::Warning("PlayClipAtPoint without a clip");
    return;
  }
  World* current = World::CurrentOrNull();
  if (!current) return ReportMissingService(nullptr, "AudioService", "sounds are not played");
  World& world = *current;
  Object* o = world.CreateObject("One shot audio");
  o->transform().SetPosition(position);
  auto* src = o->AddComponent<AudioSource>();
  // If AddComponent enables the source at once, its clip is still null and nothing plays; if
  // enabling comes later, this flag is already off. Either way the sound starts once, from the
  // Play below.
  src->playOnAwake = false;
  src->clip = sound;
  src->volume = volume;
  src->spatial = true;
  src->Play();
  // Scaled time, so a sound object lingers while the game is frozen; it is silent by then.
  world.Destroy(o, sound->length);
}

}  // namespace rt
