// The mixer: voices with volume, pan, pitch and loop on 32 effect channels and a music channel,
// mixed to 16-bit stereo. Pure computation: the device backend calls it from its audio thread.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/math.h"

namespace rt {

enum class AudioBus { Effects, Music };

// What one voice plays and how.
struct MixerVoice {
  std::shared_ptr<const ClipSamples> samples;
  float volume = 1;  // the source's volume times its distance attenuation
  float pan = 0;     // -1 left .. 1 right
  float pitch = 1;   // playback speed (and length: 2 is an octave up, half as long)
  bool loop = false;
  int priority = 128;  // 0 the most important .. 256 the least
  AudioBus bus = AudioBus::Effects;
};

// Where the listener hears from: a source's volume and pan from its place (docs/anim-audio-device.md).
struct AudioSpatial {
  float volume = 1;
  float pan = 0;
};
// Inverse-distance attenuation, full volume within `minDistance`, silent beyond `maxDistance`;
// constant-power pan from the direction's share along the listener's right vector.
AudioSpatial Spatialise(Vector3 listener, Vector3 listenerRight, Vector3 source, float minDistance, float maxDistance);

class Mixer {
 public:
  static constexpr int kEffectChannels = 32;
  static constexpr int kMusicChannels = 2;

  explicit Mixer(int outputRate);

  // Starts voice `id`. With every channel of its bus busy it takes the channel of the least
  // important voice (the highest priority number, the oldest among equals) unless that one is
  // more important than it: false then, and the new voice is not heard.
  bool Play(std::uint64_t id, const MixerVoice& voice);
  // Stops voice `id` with a short fade (no click); unknown ids are ignored.
  void Stop(std::uint64_t id);
  // A voice's volume and pan (its source moved, or the listener); glides over one buffer.
  void SetLevel(std::uint64_t id, float volume, float pan);
  // Paused: every channel stops at once and nothing is mixed until it is cleared.
  void SetPaused(bool paused);
  // The effects and music volumes, 0..1 (the player's settings).
  void SetBusVolume(AudioBus bus, float volume);

  // Mixes `frames` stereo frames into `out` (interleaved left, right).
  void Mix(std::int16_t* out, int frames);

  bool IsPlaying(std::uint64_t id) const;
  int playingCount() const;
  std::uint64_t framesMixed() const { return framesMixed_; }
  int outputRate() const { return rate_; }

 private:
  struct Channel {
    std::uint64_t id = 0;  // 0: free
    std::shared_ptr<const ClipSamples> samples;
    double pos = 0;
    double step = 1;
    bool loop = false;
    bool fading = false;
    int priority = 128;
    AudioBus bus = AudioBus::Effects;
    std::uint64_t order = 0;  // when it started: older voices are stolen first
    float left = 0, right = 0, targetLeft = 0, targetRight = 0;
  };
  Channel* Find(std::uint64_t id);
  const Channel* Find(std::uint64_t id) const;
  void MixChannel(Channel& c, int frames);

  int rate_;
  std::array<Channel, kEffectChannels + kMusicChannels> channels_;
  std::vector<float> scratch_;
  float busVolume_[2] = {1, 1};
  bool paused_ = false;
  std::uint64_t order_ = 0;
  std::uint64_t framesMixed_ = 0;
};

}  // namespace rt
