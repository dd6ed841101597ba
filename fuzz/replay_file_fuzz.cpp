// Fuzz target: a hunt's recording read from arbitrary bytes (a file cut by a killed game, a hand
// edit, another program's file). A file that is taken reads back the same once written again, and
// its events are fed to an input service as the playback does (contradicting ones are refused).
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/replay/recorder.h"
#include "platform/replay/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Quiet();
  rt::Recording r;
  std::string why;
  if (!rt::ParseRecording(fuzzing::Text(data, size), &r, &why)) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  rt::Recording again;
  if (!rt::ParseRecording(rt::FormatRecording(r), &again, &why) || rt::FormatRecording(again) != rt::FormatRecording(r))
    std::abort();
  rt::Engine engine;
  auto* input = engine.AddService<rt::InputService>();
  input->PresetHeld(r.held);
  rt::PlaybackBackend* backend = nullptr;
  {
    auto b = std::make_unique<rt::PlaybackBackend>(r);
    backend = b.get();
    input->SetBackend(std::move(b));
  }
  for (std::size_t k = 0; k < r.frames.size() && k < 2000; ++k) engine.Frame(r.frames[k].step);
  (void)backend->refused();
  return 0;
}
