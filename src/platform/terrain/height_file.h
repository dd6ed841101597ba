// Height grids read from side files: 16-bit grayscale PNG, or raw little-endian 16-bit samples.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// Side files larger than this are refused unread (a raw 4097 x 4097 grid is 33.6 MB).
inline constexpr std::uintmax_t kMaxHeightFileBytes = std::uintmax_t{64} << 20;

// Reads a `resolution` x `resolution` grid of samples from `path`, row-major. A name ending in
// ".png" is a 16-bit grayscale PNG of that size; any other is raw: resolution² samples, each two
// bytes, low byte first, and nothing else. False, with `*error` (when given) saying why, for a
// file that is missing, of another size, or not what it claims to be; `out` is then left as it was.
bool ReadHeightFile(const std::string& path, int resolution, std::vector<std::uint16_t>& out, std::string* error);

}  // namespace rt
