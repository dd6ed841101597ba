// Fuzz target: a rifle profiles file's bytes read by its reader.
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "platform/kit/rifle_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Quiet();
  std::vector<std::unique_ptr<RifleProfile>> rifles;
  std::string error;
  (void)ParseRifleProfiles(fuzzing::Text(data, size), "rifles.json", rifles, &error);
  return 0;
}
