// Fuzz target: a height side file's bytes read as a PNG and as raw samples. The first byte
// chooses the grid's resolution, so that both readers see sizes that match and sizes that don't.
#include <cstdint>
#include <fstream>
#include <vector>

#include "fuzz_support.h"
#include "platform/terrain/height_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Quiet();
  if (size == 0) return 0;
  const int resolution = 1 + data[0] % 64;
  for (const char* name : {"heights.png", "heights.raw"}) {
    const auto file = fuzzing::Scratch() / name;
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    std::vector<std::uint16_t> grid;
    std::string error;
    (void)rt::ReadHeightFile(file.string(), resolution, grid, &error);
  }
  return 0;
}
