// The SDL_mixer backend: device set-up, the audio thread's hook, and locking around the mixer.
#include "platform/audio/mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_synth.h"

namespace rt {
namespace {

// The mixer runs on SDL's audio thread; every change from the game's thread holds the lock.
struct Locked {
  Locked() { SDL_LockAudio(); }
  ~Locked() { SDL_UnlockAudio(); }
};

// SDL_mixer has one device per process: a second opening would quietly share it and take its
// hook from the first mixer.
bool g_open = false;

MixerVoice ToMixer(const Voice& v) {
  MixerVoice m;
  m.samples = SamplesOf(*v.clip);
  m.volume = v.volume * v.level;
  m.pan = v.pan;
  m.pitch = v.pitch;
  m.loop = v.loop;
  m.priority = v.priority;
  m.bus = v.music ? AudioBus::Music : AudioBus::Effects;
  return m;
}

// Whether a sound device may exist: a driver chosen by SDL_AUDIODRIVER, a sound server's
// socket (PulseAudio, PipeWire) or a sound card the kernel lists. Without any of them SDL's
// last resort, ALSA, would print a screenful of its own errors before failing.
bool SoundDeviceMayExist() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  return true;  // the system's own audio, always there
#endif
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (set("SDL_AUDIODRIVER") || set("PULSE_SERVER")) return true;
  std::error_code ec;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::filesystem::path dir(run);
    if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
      return true;
  }
  // /proc/asound/cards lists one card a line pair, " 0 [PCH  ]: ...", or "--- no soundcards ---".
  std::ifstream cards("/proc/asound/cards");
  for (std::string line; std::getline(cards, line);)
    if (line.size() > 1 && line[0] == ' ' && line[1] >= '0' && line[1] <= '9') return true;
  return false;
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open(const MixerOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return std::unique_ptr<MixerBackend>();
  };
  if (g_open) {
    if (error) *error = "the sound device is already open";
    return nullptr;
  }
  if (!SoundDeviceMayExist()) {
    if (error) *error = "there is no sound device (no sound card and no sound server)";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio");
  // Our own format, whatever the device's: SDL converts, and the mixer only resamples.
  if (Mix_OpenAudioDevice(options.rate, AUDIO_S16SYS, 2, options.bufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    auto r = fail("cannot open the audio device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return r;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS || channels != 2) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (error) *error = "the audio device gave another format than 16-bit stereo";
    return nullptr;
  }
  std::unique_ptr<MixerBackend> b(new MixerBackend());
  b->mixer_ = std::make_unique<Mixer>(rate);
  Mix_HookMusic(&MixerBackend::Callback, b.get());
  g_open = true;
  return b;
}

MixerBackend::~MixerBackend() {
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

void MixerBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
  // Called by SDL_mixer on the audio thread with the device locked.
  static_cast<MixerBackend*>(self)->mixer_->Mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

void MixerBackend::Start(const Voice& voice) {
  MixerVoice m = ToMixer(voice);  // synthesised outside the lock, when not done yet
  Locked lock;
  mixer_->Play(voice.id, m);
}

void MixerBackend::Stop(std::uint64_t voiceId) {
  Locked lock;
  mixer_->Stop(voiceId);
}

void MixerBackend::Update(const Voice& voice) {
  Locked lock;
  mixer_->SetLevel(voice.id, voice.volume * voice.level, voice.pan);
}

void MixerBackend::SetPaused(bool paused) {
  Locked lock;
  mixer_->SetPaused(paused);
}

void MixerBackend::SetVolumes(float effects, float music) {
  Locked lock;
  mixer_->SetBusVolume(AudioBus::Effects, effects);
  mixer_->SetBusVolume(AudioBus::Music, music);
}

std::uint64_t MixerBackend::framesMixed() const {
  Locked lock;
  return mixer_->framesMixed();
}

int MixerBackend::playingCount() const {
  Locked lock;
  return mixer_->playingCount();
}

int MixerBackend::outputRate() const { return mixer_->outputRate(); }

}  // namespace rt
