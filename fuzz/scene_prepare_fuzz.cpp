// Fuzz target: a scene file's bytes read, parsed and checked by the loader, without building it.
#include "fuzz_support.h"
#include "platform/host/game_host.h"
#include "platform/scene/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Quiet();
  // One game for the whole run: preparing touches none of its objects.
  static auto* host = new rt::GameHost({fuzzing::Scratch() / "data", {}});
  rt::JsonSceneSource source = rt::JsonSceneSource::FromText(host->engine(), fuzzing::Text(data, size), "fuzz.json");
  (void)source.Prepare();
  return 0;
}
