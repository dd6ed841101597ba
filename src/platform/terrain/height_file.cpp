// Reading height grids from side files: sizes are checked before anything is decoded, and a PNG's
// image data inflates into exactly the grid the scene asked for, so a hostile file cannot make the
// decoder allocate more than that grid.
#include "platform/terrain/height_file.h"

#include <stb_image.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>

#include "platform/assets/asset_reader.h"

namespace rt {

namespace {

std::uint32_t Be32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the filters of `rows` rows of `rowBytes` bytes (each after its filter byte) in place;
// the samples are two bytes, so a byte's left neighbour is two bytes back.
bool Unfilter(unsigned char* data, std::size_t rows, std::size_t rowBytes) {
  const unsigned char* prior = nullptr;
  for (std::size_t y = 0; y < rows; ++y) {
    unsigned char* row = data + y * (rowBytes + 1);
    const int filter = row[0];
    unsigned char* px = row + 1;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= 2 ? px[i - 2] : 0, b = prior ? prior[i] : 0, c = prior && i >= 2 ? prior[i - 2] : 0;
      int add = 0;
      switch (filter) {
        case 0: break;
        case 1: add = a; break;
        case 2: add = b; break;
        case 3: add = (a + b) / 2; break;
        case 4: add = Paeth(a, b, c); break;
        default: return false;
      }
      px[i] = static_cast<unsigned char>(px[i] + add);
    }
    prior = px;
  }
  return true;
}

// The passes of an image: all of it, or Adam7's seven (first column and row, and steps).
struct Pass {
  int x0, y0, dx, dy;
};
constexpr Pass kWhole[] = {{0, 0, 1, 1}};
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// A 16-bit grayscale PNG of n x n samples. The image data inflates into a buffer of exactly the
// size the header's width and height need: inflating stops there, and data that would inflate
// further is refused, so memory follows the grid, not the file.
bool ReadPng(const std::string& bytes, int n, std::vector<std::uint16_t>& out, std::string& error) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 + 8 + 13 || std::memcmp(p, kSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0 ||
      Be32(p + 8) != 13) {
    error = "not a readable PNG (no PNG signature and header)";
    return false;
  }
  const unsigned char* ihdr = p + 16;
  const std::uint32_t w = Be32(ihdr), h = Be32(ihdr + 4);
  const int bits = ihdr[8], color = ihdr[9], interlace = ihdr[12];
  if (w != static_cast<std::uint32_t>(n) || h != static_cast<std::uint32_t>(n)) {
    error = "the image is " + std::to_string(w) + " x " + std::to_string(h) + "; a resolution of " + std::to_string(n) +
            " needs " + std::to_string(n) + " x " + std::to_string(n);
    return false;
  }
  if (color != 0 || bits != 16) {
    error = "the image must be 16-bit grayscale";
    return false;
  }
  auto broken = [&error](const std::string& why) {
    error = "the PNG cannot be decoded (" + why + ")";
    return false;
  };
  if (ihdr[10] != 0 || ihdr[11] != 0 || interlace > 1)
    return broken("an unknown compression, filter or interlace method");
  // The chunks after the header: the image data gathered (at most the file's size), up to IEND.
  std::string z;
  bool ended = false;
  for (std::size_t at = 8 + 8 + 13 + 4; !ended;) {
    if (at > size || size - at < 12) return broken("the file is cut short");
    const std::uint32_t len = Be32(p + at);
    const std::string type(reinterpret_cast<const char*>(p + at + 4), 4);
    if (len > size - at - 12) return broken("the file is cut short");
    if (type == "IDAT") z.append(reinterpret_cast<const char*>(p + at + 8), len);
    else if (type == "IEND") ended = true;
    else if (!(type[0] & 0x20) && type != "PLTE") return broken("an unknown chunk " + type);
    at += 12 + std::size_t{len};
  }
  const std::span<const Pass> passes = interlace ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole);
  std::size_t need = 0;
  for (const Pass& s : passes) {
    const std::size_t pw = (n - s.x0 + s.dx - 1) / s.dx, ph = (n - s.y0 + s.dy - 1) / s.dy;
    if (s.x0 < n && s.y0 < n) need += ph * (1 + pw * 2);
  }
  std::vector<unsigned char> raw(need);
  const int got = z.size() > static_cast<std::size_t>(INT_MAX)
                      ? -1
                      : stbi_zlib_decode_buffer(reinterpret_cast<char*>(raw.data()), static_cast<int>(raw.size()),
                                                z.data(), static_cast<int>(z.size()));
  if (got < 0)
    return broken("its image data is broken or holds more than " + std::to_string(w) + " x " + std::to_string(h) +
                  " samples: " + stbi_failure_reason());
  if (static_cast<std::size_t>(got) != need) return broken("its image data is cut short");
  std::vector<std::uint16_t> grid(static_cast<std::size_t>(n) * n);
  unsigned char* at = raw.data();
  for (const Pass& s : passes) {
    if (s.x0 >= n || s.y0 >= n) continue;
    const std::size_t pw = (n - s.x0 + s.dx - 1) / s.dx, ph = (n - s.y0 + s.dy - 1) / s.dy;
    if (!Unfilter(at, ph, pw * 2)) return broken("a row of an unknown filter");
    for (std::size_t y = 0; y < ph; ++y) {
      const unsigned char* row = at + y * (1 + pw * 2) + 1;
      for (std::size_t x = 0; x < pw; ++x)
        grid[(s.y0 + y * s.dy) * n + s.x0 + x * s.dx] = static_cast<std::uint16_t>(row[2 * x] << 8 | row[2 * x + 1]);
    }
    at += ph * (1 + pw * 2);
  }
  out = std::move(grid);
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
    return fail("a raw grid of resolution " + std::to_string(n) + " is " + std::to_string(samples * 2) + " bytes (" +
                std::to_string(n) + " x " + std::to_string(n) + " samples of 2 bytes); the file has " +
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
