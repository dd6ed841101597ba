// The audio service: bank loading at install, voices, the heard log and the global pause.
#include "platform/audio/audio_service.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

namespace rt {

AudioService::AudioService(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {
  if (engine.assetsDir().empty()) return;
  std::filesystem::path bank = std::filesystem::path(engine.assetsDir()) / "sounds" / "bank.json";
  if (std::filesystem::exists(bank)) LoadBank(bank.string());
  else Log::Warning("no sound bank at " + bank.string());
}
DINO_SERVICE(AudioService, 50)

AudioService::~AudioService() = default;

bool AudioService::LoadBank(const std::string& path) {
  std::vector<std::unique_ptr<SoundClip>> clips;
  std::string error;
  if (!LoadSoundBankFile(path, clips, &error)) {
    Log::Error("sound bank refused: " + error);
    return false;
  }
  for (auto& c : clips) engine_.AddAsset(std::move(c));
  return true;
}

void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
  for (const Voice& v : voices_) backend_->Stop(v.id);
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  for (const Voice& v : voices_) backend_->Start(v);
}

void AudioService::SetPaused(bool paused) {
  if (paused && !paused_) {
    for (const Voice& v : voices_) backend_->Stop(v.id);
    voices_.clear();
  }
  paused_ = paused;
}

int AudioService::HeardCount(std::string_view clip) const {
  return static_cast<int>(std::count_if(heard_.begin(), heard_.end(), [clip](const HeardSound& h) { return h.clip == clip; }));
}

bool AudioService::StartVoice(const AudioSource& source, const SoundClip& clip, bool oneShot, bool loop, float volume) {
  if (paused_) return false;
  Prune();
  Voice v;
  v.id = nextVoice_++;
  v.clip = &clip;
  v.source = source.gameObject().id();
  v.owner = &source;
  v.oneShot = oneShot;
  v.loop = loop;
  v.volume = volume;
  v.start = engine_.unscaledTime();
  v.end = loop ? std::numeric_limits<double>::infinity() : v.start + clip.length;
  voices_.push_back(v);
  backend_->Start(v);
  heard_.push_back(HeardSound{clip.name(), v.source, source.gameObject().path(), engine_.time(), v.start, oneShot});
  return true;
}

void AudioService::StopVoices(const AudioSource& source, bool clipOnly) {
  std::erase_if(voices_, [&](const Voice& v) {
    bool match = v.owner == &source && (!clipOnly || !v.oneShot);
    if (match) backend_->Stop(v.id);
    return match;
  });
}

bool AudioService::IsSounding(const AudioSource& source) const {
  double now = engine_.unscaledTime();
  for (const Voice& v : voices_)
    if (v.owner == &source && v.end > now) return true;
  return false;
}

void AudioService::Prune() {
  double now = engine_.unscaledTime();
  std::erase_if(voices_, [&](const Voice& v) {
    bool over = v.end <= now;
    if (over) backend_->Stop(v.id);
    return over;
  });
}

void AudioService::OnFrameEnd() { Prune(); }

namespace {
AudioService* CurrentAudio() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetService<AudioService>() : nullptr;
}
}  // namespace

void AudioListener::SetPause(bool paused) {
  if (AudioService* a = CurrentAudio()) a->SetPaused(paused);
  else Log::Error("AudioListener: no audio service on this engine");
}

bool AudioListener::pause() {
  AudioService* a = CurrentAudio();
  return a && a->paused();
}

}  // namespace rt
