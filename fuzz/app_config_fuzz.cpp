// Fuzz target: the app configuration file's bytes read by its reader.
#include "fuzz_support.h"
#include "platform/device/device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Quiet();
  rt::AppConfig config;
  std::string error;
  (void)rt::ParseAppConfig(fuzzing::Text(data, size), "app.json", &config, &error);
  return 0;
}
