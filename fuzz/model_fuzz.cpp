// Fuzz target: a model file's bytes read by the model reader and, when accepted, every clip's
// tracks sampled across its length and beyond, as the clip players sample them.
#include "fuzz_support.h"
#include "platform/anim/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Quiet();
  rt::Model model;
  std::string error;
  if (!rt::ParseModel(fuzzing::Text(data, size), "model.json", model, &error)) return 0;
  (void)model.PartIndex("Body");
  for (const rt::AnimClip& clip : model.clips) {
    (void)model.ClipIndex(clip.name);
    for (const rt::ClipTrack& track : clip.tracks)
      for (float t : {-1.0f, 0.0f, clip.length * 0.37f, clip.length, clip.length * 2.0f}) (void)track.Sample(t);
  }
  return 0;
}
