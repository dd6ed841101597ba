// Fuzz target: a scene file's bytes loaded as the active scene and, when the loader accepts
// them, played: one frame, the hunt switched on (its controllers wait for the game-over flag to
// drop), then two seconds of frames, as the value sweep plays its variants.
#include <fstream>

#include "fuzz_support.h"
#include "platform/scenario/scenario.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SilenceStdout();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Quiet();
  const auto file = fuzzing::Scratch() / "fuzz.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // A fresh game per input, so that no state of one input carries into the next.
  rt::ScenarioRunner runner;
  (void)runner.RunText("load-file fuzz.json\nframes 1\nstatic set GUI_Controller.gameover false\nseconds 2\n",
                       "fuzz.scn", fuzzing::Scratch());
  return 0;
}
