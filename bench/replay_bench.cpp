// Replays of dense input: reading a recording, and playing frames that each change one key many
// times (every change past the first waits for a later frame), which must cost linear time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/replay/recorder.h"
#include "platform/replay/recording.h"

namespace {

// A recording of `frames` frames, each of 256 changes of the key R (down, up, down ...).
std::string DenseText(int frames) {
  std::string s = "dinoscope-replay 1\nscene Level1\nhunt\n";
  for (int f = 0; f < frames; ++f) {
    s += "f 0.016666668\n";
    for (int i = 0; i < 128; ++i) s += "kd R\nku R\n";
  }
  return s + "end left\n";
}

void BM_ReadDenseRecording(benchmark::State& state) {
  const std::string text = DenseText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    rt::Recording r;
    std::string why;
    if (!rt::ParseRecording(text, &r, &why)) state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(r.entries.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadDenseRecording)->Arg(1000)->Unit(benchmark::kMillisecond);

// Plays the frames into an input service: each frame applies one change and carries the rest.
void BM_PlayCarriedKeyChanges(benchmark::State& state) {
  rt::Recording r;
  std::string why;
  if (!rt::ParseRecording(DenseText(static_cast<int>(state.range(0))), &r, &why)) state.SkipWithError(why.c_str());
  for (auto _ : state) {
    rt::Engine engine;
    auto* input = engine.AddService<rt::InputService>();
    auto backend = std::make_unique<rt::PlaybackBackend>(r);
    const rt::PlaybackBackend* playback = backend.get();
    input->SetBackend(std::move(backend));
    for (const rt::Recording::Frame& f : r.frames) engine.Frame(f.step);
    benchmark::DoNotOptimize(input->GetKey(rt::Key::R));
    state.counters["refused"] = playback->refused();  // the changes past the bound of those waiting
  }
}
BENCHMARK(BM_PlayCarriedKeyChanges)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
