// Fuzz target: an ads configuration file's bytes read by its reader.
#include "fuzz_support.h"
#include "platform/adsdk/ad_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Quiet();
  rt::AdConfigFile config;
  std::string error;
  (void)rt::ParseAdConfig(fuzzing::Text(data, size), "ads.json", &config, &error);
  return 0;
}
