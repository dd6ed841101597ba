// The audio service: the sound bank, the sounds playing now (tracked by clip length), a log
// of every sound heard, the global audio pause, and the backend that renders the sound.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/core/service.h"

namespace rt {

class Engine;

class AudioSource;

// One sound sounding: a source's clip or a one-shot.
struct Voice {
  std::uint64_t id = 0;
  const SoundClip* clip = nullptr;
  unsigned long long source = 0;  // the source's object id
  const AudioSource* owner = nullptr;
  bool oneShot = false;
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  int priority = 128;  // 0 the most important .. 256 the least (which voice a full mixer drops)
  bool music = false;  // on the music channel (the music volume) rather than the effects
  bool spatial = false;
  float level = 1;   // distance attenuation, from the listener (1 for a non-spatial voice)
  float pan = 0;     // -1 left .. 1 right
  double start = 0;  // unscaled seconds: sound runs in real time, whatever the time scale
  double end = 0;    // start + length / pitch; infinite for a loop
};

// What renders voices. The headless game uses the null backend; the windowed game mixes them.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A device is open and sounds are heard (so placement and volumes are worth working out).
  virtual bool live() const { return false; }
  virtual void Start(const Voice& voice) = 0;
  virtual void Stop(std::uint64_t voiceId) = 0;
  virtual void Update(const Voice& /*voice*/) {}  // its level or pan changed
  virtual void SetPaused(bool /*paused*/) {}
  virtual void SetVolumes(float /*effects*/, float /*music*/) {}
};

class NullAudioBackend : public AudioBackend {
 public:
  void Start(const Voice&) override {}
  void Stop(std::uint64_t) override {}
};

// A sound that was heard: its clip, the object that played it, and when.
struct HeardSound {
  std::string clip;
  unsigned long long source = 0;  // object id
  std::string sourcePath;         // the object's path at the time
  double time = 0;                // game clock (scaled seconds)
  double unscaledTime = 0;
  bool oneShot = false;
};

class AudioService : public Service {
 public:
  explicit AudioService(Engine& engine);
  ~AudioService() override;

  // Loads a sound bank file's clips as SoundClip assets; false (logged) when it is refused.
  bool LoadBank(const std::string& path);
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // ---- The sound device (the windowed game, the demo with --sound) ----
  // Opens the default audio device through the mixer and synthesises the bank; false (logged,
  // with the reason in `error`) when there is no device: the game then runs silent as headless,
  // and no clip is synthesised.
  bool OpenDevice(std::string* error = nullptr);
  void CloseDevice();
  // Synthesises every clip of the bank not synthesised yet; returns the milliseconds it took.
  double SynthesiseBank();
  // Writes every clip of the bank as DIR/<name>.wav (16-bit mono at the bank's rate).
  bool ExportBank(const std::string& dir, std::string* error);

  // ---- The listener (the rig's camera): where spatial sources are heard from ----
  // Null: at the origin, facing +z. The camera clears it when it goes.
  void SetListener(const Transform* listener) { listener_ = listener; }
  const Transform* listener() const { return listener_; }

  // ---- The global pause ----
  // On: every sounding voice stops and new plays and one-shots stay silent (unheard) until it
  // is cleared. It belongs to the engine, so it lasts across scene loads.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // ---- What was heard ----
  // The latest sounds heard, in order. A long session keeps only its latest: once
  // kHeardLimit are held the older half goes. The counts per clip cover every sound.
  static constexpr std::size_t kHeardLimit = 1024;
  const std::vector<HeardSound>& heard() const { return heard_; }
  int HeardCount(std::string_view clip) const;
  void ClearHeard() {
    heard_.clear();
    heardCounts_.clear();
  }

  // ---- Voices (AudioSource uses these) ----
  // Starts a voice unless paused; returns whether it sounds.
  bool StartVoice(const AudioSource& source, const SoundClip& clip, bool oneShot, bool loop, float volume);
  void StopVoices(const AudioSource& source, bool clipOnly = false);
  bool IsSounding(const AudioSource& source) const;
  const std::vector<Voice>& voices() const { return voices_; }

  void OnRender() override;
  void OnFrameEnd() override;

 private:
  void Prune();
  void Place(Voice& v) const;
  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  std::vector<HeardSound> heard_;
  std::map<std::string, int, std::less<>> heardCounts_;  // by clip name, since the last ClearHeard
  const Transform* listener_ = nullptr;
  std::uint64_t nextVoice_ = 1;
  bool paused_ = false;
};

// The preference keys of the player's volume settings (ints 0..100, missing reads 100), named
// by the game at start; the service reads them each frame while a device is open.
struct AudioSettings {
  std::string effectsVolumeKey;
  std::string musicVolumeKey;
  static AudioSettings& Get();
};

// Game code's view of the global audio pause, on the current engine: one switch that silences
// every source of the run until it is cleared.
struct AudioListener {
  static void SetPause(bool paused);
  static bool pause();
};

}  // namespace rt
