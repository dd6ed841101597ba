// Audio sources: a component that plays a clip (looping or not) and one-shots on its object.
#pragma once
#include <string>

#include "platform/audio/sound_clip.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace rt {

class AudioSource : public Behaviour {
 public:
  SoundClip* clip = nullptr;  // scene: what Play plays
  bool loop = false;          // scene: Play repeats until stopped
  bool playOnAwake = true;    // scene: plays `clip` each time the source is enabled
  float volume = 1;           // scene: 0..1
  float pitch = 1;            // scene: playback speed, 0.1..4 (2 is an octave up, half as long)
  int priority = 128;         // scene: 0 the most important .. 256; a full mixer drops the least
  bool music = false;         // scene: plays on the music channel (the music volume)
  bool spatial = false;       // scene: heard from its place (distance and pan), not everywhere
  float minDistance = 10;     // scene: metres of full volume around a spatial source
  float maxDistance = 1000;   // scene: metres beyond which it is silent

  static void Reflect(ClassBuilder<AudioSource>& c);

  // Plays `clip` from its start (again, if it was playing); silent while audio is paused.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Plays `sound` beside whatever else the source plays, at volume × `volumeScale`.
  void PlayOneShot(SoundClip* sound, float volumeScale = 1);
  // The clip or a one-shot of this source is sounding.
  bool isPlaying() const;

  // Plays `sound` once at `position` (a spatial source) on a short-lived object of its own,
  // destroyed when the sound ends.
  static void PlayClipAtPoint(SoundClip* sound, Vector3 position, float volume = 1);

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Audible(const char* what);
  void WarnOnce(const std::string& message);
  std::string warned_;
};

}  // namespace rt
