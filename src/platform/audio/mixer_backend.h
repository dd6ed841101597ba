// The sound device: SDL_mixer opens it and calls the game's mixer from its audio thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_service.h"

namespace rt {

class Mixer;

struct MixerOptions {
  int rate = 44100;         // asked for; the device may give another (the mixer resamples)
  int bufferFrames = 1024;  // about 23 ms at 44.1 kHz
};

class MixerBackend : public AudioBackend {
 public:
  // Opens the default audio device (SDL's driver choice, SDL_AUDIODRIVER); null with the
  // reason in `error` when there is none, or when one is open already (one per process).
  static std::unique_ptr<MixerBackend> Open(const MixerOptions& options, std::string* error);
  ~MixerBackend() override;

  bool live() const override { return true; }
  void Start(const Voice& voice) override;
  void Stop(std::uint64_t voiceId) override;
  void Update(const Voice& voice) override;
  void SetPaused(bool paused) override;
  void SetVolumes(float effects, float music) override;

  // Frames mixed so far (what the device has been handed), and voices sounding now.
  std::uint64_t framesMixed() const;
  int playingCount() const;
  int outputRate() const;

 private:
  MixerBackend() = default;
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  std::unique_ptr<Mixer> mixer_;
};

}  // namespace rt
