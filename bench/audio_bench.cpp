// Sound speed: synthesising the shipped bank at start, and mixing 32 voices per second of audio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_synth.h"

namespace {

std::vector<std::unique_ptr<rt::SoundClip>> Bank() {
  std::vector<std::unique_ptr<rt::SoundClip>> clips;
  std::string error;
  if (!rt::LoadSoundBankFile(DINO_SOURCE_DIR "/assets/sounds/bank.json", clips, &error)) std::abort();
  return clips;
}

// The whole bank, as the game synthesises it when the sound device opens.
void BM_SynthesiseBank(benchmark::State& state) {
  auto clips = Bank();
  for (auto _ : state)
    for (const auto& c : clips) benchmark::DoNotOptimize(rt::SynthesiseClip(*c));
  state.counters["clips"] = static_cast<double>(clips.size());
}
BENCHMARK(BM_SynthesiseBank)->Unit(benchmark::kMillisecond);

// One clip at a time, to see which recipes cost the most.
void BM_SynthesiseClip(benchmark::State& state) {
  auto clips = Bank();
  const rt::SoundClip& c = *clips[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(rt::SynthesiseClip(c));
  state.SetLabel(c.name());
}
BENCHMARK(BM_SynthesiseClip)->DenseRange(0, 28)->Unit(benchmark::kMillisecond);

// 32 voices of the bank, spread over the stereo field at different pitches, looping, with their
// levels moving every buffer as a camera turning would move them. One iteration mixes one
// second of audio at 48 kHz in 1,024-frame buffers; "core_share" is the share of one core.
void BM_Mix32Voices(benchmark::State& state) {
  auto clips = Bank();
  for (const auto& c : clips) rt::SamplesOf(*c);
  constexpr int kRate = 48000, kBuffer = 1024;
  rt::Mixer mixer(kRate);
  for (int i = 0; i < rt::Mixer::kEffectChannels; ++i) {
    rt::MixerVoice v;
    v.samples = clips[static_cast<std::size_t>(i) % clips.size()]->samples;
    v.loop = true;
    v.pitch = 0.8f + 0.4f * static_cast<float>(i) / rt::Mixer::kEffectChannels;
    v.pan = -1 + 2 * static_cast<float>(i) / rt::Mixer::kEffectChannels;
    if (!mixer.Play(static_cast<std::uint64_t>(i + 1), v)) state.SkipWithError("a voice found no channel");
  }
  std::vector<std::int16_t> out(2 * kBuffer);
  double seconds = 0;
  float turn = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int done = 0; done < kRate; done += kBuffer) {
      turn += 0.01f;
      for (int i = 0; i < rt::Mixer::kEffectChannels; ++i)
        mixer.SetLevel(static_cast<std::uint64_t>(i + 1), 0.5f, std::sin(turn + static_cast<float>(i)));
      mixer.Mix(out.data(), kBuffer);
    }
    benchmark::DoNotOptimize(out.data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  if (mixer.playingCount() != rt::Mixer::kEffectChannels) state.SkipWithError("voices stopped");
  // Each iteration is one second of audio: its time is the share of a core it needs.
  state.counters["core_share_percent"] = 100 * seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMillisecond);

}  // namespace
