// Fuzz target: a sound bank's bytes read by the bank's reader and, when accepted, every clip of
// it synthesised (the recipe's numbers drive the synthesiser).
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_synth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Quiet();
  std::vector<std::unique_ptr<rt::SoundClip>> clips;
  std::string error;
  if (!rt::ParseSoundBank(fuzzing::Text(data, size), "bank.json", clips, &error)) return 0;
  for (const auto& clip : clips) (void)rt::SynthesiseClip(*clip);
  return 0;
}
