// Reading height grids from side files: sizes are checked before anything is decoded, so a
// hostile file cannot make the decoder allocate more than the grid the scene asked for.
#include "platform/terrain/height_file.h"

#include <stb_image.h>

#include <filesystem>
#include <memory>

#include "platform/assets/asset_reader.h"

namespace rt {

namespace {

bool ReadPng(const std::string& bytes, int n, std::vector<std::uint16_t>& out, std::string& error) {
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    error = std::string("not a readable PNG (") + stbi_failure_reason() + ")";
    return false;
  }
  if (w != n || h != n) {
    error = "the image is " + std::to_string(w) + " x " + std::to_string(h) + "; a resolution of " + std::to_string(n) +
            " needs " + std::to_string(n) + " x " + std::to_string(n);
    return false;
  }
  if (channels != 1 || !stbi_is_16_bit_from_memory(data, len)) {
    error = "the image must be 16-bit grayscale";
    return false;
  }
  int gotW = 0, gotH = 0, gotChannels = 0;
  std::unique_ptr<stbi_us, void (*)(void*)> pixels(stbi_load_16_from_memory(data, len, &gotW, &gotH, &gotChannels, 1),
                                                   stbi_image_free);
  if (!pixels || gotW != n || gotH != n) {
    error = std::string("the PNG cannot be decoded (") + (pixels ? "its size changed" : stbi_failure_reason()) + ")";
    return false;
  }
  out.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(n) * n);
  return true;
}

}  // namespace

bool ReadHeightFile(const std::string& path, int n, std::vector<std::uint16_t>& out, std::string* error) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& why) {
    if (error) *error = "height file " + path + ": " + why;
    return false;
  };
  if (n < 2 || n > 4097) return fail("resolution " + std::to_string(n) + " is outside 2..4097");
  if (!CanOpenFile(path)) return fail("no such file");
  std::string bytes, why;
  // The size limit is checked before anything is read; the reader's message names the file.
  if (!ReadWholeFile(path, &bytes, &why, kMaxHeightFileBytes)) return fail(why.substr(why.find(": ") + 2));
  const std::uintmax_t size = bytes.size();
  const std::uintmax_t samples = static_cast<std::uintmax_t>(n) * static_cast<std::uintmax_t>(n);
  const bool png = fs::path(path).extension() == ".png";
  if (!png && size != samples * 2)
    return fail("a raw grid of resolution " + std::to_string(n) + " is " + std::to_string(samples * 2) +
                " bytes (" + std::to_string(n) + " x " + std::to_string(n) + " samples of 2 bytes); the file has " +
                std::to_string(size));
  if (png) {
    std::string why;
    if (!ReadPng(bytes, n, out, why)) return fail(why);  // writes `out` only once decoded
    return true;
  }
  out.resize(static_cast<std::size_t>(samples));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return true;
}

}  // namespace rt
