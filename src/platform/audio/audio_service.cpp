// The audio service: bank loading at install, voices, the heard log and the global pause.
#include "platform/audio/audio_service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/assets/asset_reader.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/audio/mixer_backend.h"
#include "platform/audio/sound_synth.h"
#include "platform/audio/wav_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/missing_service.h"
#include "platform/prefs/prefs.h"

namespace rt {

// Starts on the null backend, so voices, their end times and the heard log work without a device.
// An empty assets folder loads no bank and gives no warning.
AudioService::AudioService(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {
  const AssetReader assets(engine.assetsDir());
  if (assets.empty()) return;
  if (assets.Exists("sounds/bank.json")) LoadBank(assets.PathOf("sounds/bank.json"));
  else Log::Warning("no sound bank at " + assets.PathOf("sounds/bank.json"));
}
DINO_SERVICE(AudioService)

AudioService::~AudioService() { CloseDevice(); }

AudioSettings& AudioSettings::Get() {
  static AudioSettings settings;
  return settings;
}

// Calls SamplesOf on each clip for its effect, not its result, and returns the milliseconds taken.
// The steady clock keeps a change of the system time out of the measurement.
double AudioService::SynthesiseBank() {
  auto t0 = std::chrono::steady_clock::now();
  for (Asset* a : engine_.Assets())
    if (auto* clip = dynamic_cast<SoundClip*>(a)) SamplesOf(*clip);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Does nothing when a live backend is already in place. On failure the current backend stays, so
// the service goes on silently.
bool AudioService::OpenDevice(std::string* error) {
  if (backend_->live()) return true;
  std::string why;
  auto mixer = MixerBackend::Open(MixerOptions{}, &why);
  if (!mixer) {
    // Without a device no clip is synthesised: the bank's samples (about 9 MB) would only
    // take memory.
    Log::Warning("no sound: " + why);
    if (error) *error = why;
    return false;
  }
  // The bank is synthesised before the mixer is handed any voice, so no first play waits for it.
  int clips = 0;
  for (Asset* a : engine_.Assets()) clips += dynamic_cast<SoundClip*>(a) != nullptr;
  double ms = SynthesiseBank();
  char line[96];
  std::snprintf(line, sizeof line, "sound bank: %d clips synthesised in %.1f ms", clips, ms);
  Log::Info(line);
  Log::Info("sound: mixing at " + std::to_string(mixer->outputRate()) + " Hz");
  // An earlier SetPaused reached only the old backend, so the state is passed on before the mixer
  // takes over.
  mixer->SetPaused(paused_);
  SetBackend(std::move(mixer));
  return true;
}

void AudioService::CloseDevice() {
  // SetBackend turns null into a new null backend, so `backend_` is never empty and the voices
  // stay tracked.
  if (backend_->live()) SetBackend(nullptr);
}

// Writes one WAV file per sound clip, named after the clip. It stops at the first file that fails
// and leaves those already written.
bool AudioService::ExportBank(const std::string& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    if (error) *error = dir + ": cannot make the folder: " + ec.message();
    return false;
  }
  for (Asset* a : engine_.Assets()) {
    auto* clip = dynamic_cast<SoundClip*>(a);
    if (!clip) continue;
    std::string path = (std::filesystem::path(dir) / (clip->name() + ".wav")).string();
    const ClipSamples& samples = *SamplesOf(*clip);
    std::vector<float> wave(samples.data.size());
    for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = samples.at(i);  // written back to the same steps
    if (!WriteWavFile(path, wave, ClipSamples::kBankRate, error)) return false;
  }
  return true;
}

// The clips are gathered in a local list first, so a refused bank adds no assets to the engine.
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

// Voices outlive the swap: they are stopped on the old backend while it still exists, then all
// started on the new one.
void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
  for (const Voice& v : voices_) backend_->Stop(v.id);
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  for (const Voice& v : voices_) backend_->Start(v);
}

// Pausing drops the voices for good, so unpausing does not bring them back; StartVoice refuses new
// ones meanwhile. Pausing again only passes the flag on.
void AudioService::SetPaused(bool paused) {
  if (paused && !paused_) {
    for (const Voice& v : voices_) backend_->Stop(v.id);
    voices_.clear();
  }
  paused_ = paused;
  backend_->SetPaused(paused);
}

int AudioService::HeardCount(std::string_view clip) const {
  const auto it = heardCounts_.find(clip);
  return it == heardCounts_.end() ? 0 : it->second;
}

// Returns false only while paused. Finished voices are pruned first, so the list does not grow
// through many plays within one frame.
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
  v.pitch = std::clamp(source.pitch, 0.1f, 4.0f);  // never 0: a sound must end
  v.priority = std::clamp(source.priority, 0, 256);
  v.music = source.music;
  v.spatial = source.spatial;
  v.start = engine_.unscaledTime();
  // Pitch shortens or stretches the sound: a 2-second clip at pitch 0.5 ends 4 seconds after its
  // start. A looping voice never expires, so Prune leaves it until StopVoices, or a pause, removes
  // it.
  v.end = loop ? std::numeric_limits<double>::infinity() : v.start + clip.length / v.pitch;
  // Placed before Start, so a spatial sound begins with its proper level and pan rather than
  // waiting for the next OnRender.
  if (backend_->live()) Place(v);
  voices_.push_back(v);
  backend_->Start(v);
  // The game plays sounds all session long and never clears the record: the oldest half goes
  // when it is full, so its memory stays bounded.
  if (heard_.size() >= kHeardLimit)
    heard_.erase(heard_.begin(), heard_.begin() + static_cast<std::ptrdiff_t>(kHeardLimit / 2));
  heard_.push_back(HeardSound{clip.name(), v.source, source.gameObject().path(), engine_.time(), v.start, oneShot});
  // Counted apart from `heard_`, so trimming that log does not lower what HeardCount returns.
  auto counted = heardCounts_.find(clip.name());
  if (counted == heardCounts_.end()) heardCounts_.emplace(clip.name(), 1);
  else ++counted->second;
  return true;
}

// With `clipOnly`, the source's one-shot voices play on. Each match is stopped on the backend as
// it leaves the list, which keeps the two in step.
void AudioService::StopVoices(const AudioSource& source, bool clipOnly) {
  std::erase_if(voices_, [&](const Voice& v) {
    bool match = v.owner == &source && (!clipOnly || !v.oneShot);
    if (match) backend_->Stop(v.id);
    return match;
  });
}

bool AudioService::IsSounding(const AudioSource& source) const {
  double now = engine_.unscaledTime();
  // Compares end times as well as owners, since a voice that has run out stays in the list until
  // the next Prune.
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

// Without a listener the sound is heard from the origin, with the default right axis. The owner is
// dereferenced here, so a source's voices must be removed before the source is destroyed.
void AudioService::Place(Voice& v) const {
  if (!v.spatial || !v.owner) return;
  Vector3 at{0, 0, 0}, right = Vector3::right();
  if (listener_) {
    at = listener_->position();
    right = listener_->right();
  }
  AudioSpatial s = Spatialise(at, right, v.owner->transform().position(), v.owner->minDistance, v.owner->maxDistance);
  v.level = s.volume;
  v.pan = s.pan;
}

void AudioService::OnRender() {
  // After the late callbacks: the camera has moved for this frame.
  if (!backend_->live()) return;
  const AudioSettings& keys = AudioSettings::Get();
  // Turns a stored percentage into a factor: 40 gives 0.4, and 250 is clamped to 1. An empty key
  // or a missing setting means full volume.
  auto share = [](const std::string& key) {
    return key.empty() ? 1.0f : static_cast<float>(std::clamp(Prefs::GetInt(key, 100), 0, 100)) / 100.0f;
  };
  backend_->SetVolumes(share(keys.effectsVolumeKey), share(keys.musicVolumeKey));
  for (Voice& v : voices_) {
    // Level and pan of other voices do not depend on position, so only spatial ones are placed
    // again each frame.
    if (!v.spatial) continue;
    Place(v);
    backend_->Update(v);
  }
}

void AudioService::OnFrameEnd() { Prune(); }

namespace {
// Null when there is no current engine or it has no audio service; both callers report that.
AudioService* CurrentAudio() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetService<AudioService>() : nullptr;
}
}  // namespace

void AudioListener::SetPause(bool paused) {
  if (AudioService* a = CurrentAudio()) a->SetPaused(paused);
  else ReportMissingService(Engine::CurrentOrNull(), "AudioService", "sounds are not played");
}

// Without the service this reports it missing and answers false.
bool AudioListener::pause() {
  AudioService* a = CurrentAudio();
  if (!a) ReportMissingService(Engine::CurrentOrNull(), "AudioService", "sounds are not played");
  return a && a->paused();
}

}  // namespace rt
