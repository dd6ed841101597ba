// Terrain heights from side files: a PNG and a raw grid give the same ground as the same heights
// written in the scene; broken files give a flat ground and one error; paths that leave the
// scene's folder are refused with the scene.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/scene/scene_file.h"
#include "platform/terrain/height_file.h"
#include "platform/terrain/terrain.h"

namespace {

// These helpers build height files byte by byte, as PNG or raw 16-bit grids, and the tests load
// them through a real scene file. The fixture writes each file into a fresh temporary folder, then
// Load wraps the given fields in a one-terrain scene, loads it, and hands back the load error or
// the terrain's grid. Problems with a file's content are looked for in the shared log while the
// load succeeds, but a path that leaves the folder must fail the load itself. That is why the
// tests check both the returned string and the log.
std::uint32_t Crc(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    // The mask 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// PNG stores its integers and checksums high byte first: 5 becomes 00 00 00 05.
void Be32(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

// A zlib stream of `zeros` zero bytes, in one block of fixed codes: a literal 0 and then
// matches of 258 bytes a distance of 1 back, 13 bits each (the block of a decompression bomb).
std::string ZlibZeros(std::size_t zeros) {
  std::string z = "\x78\x01";
  std::uint32_t bits = 0;
  int count = 0;
  auto put = [&](std::uint32_t v, int n, bool msbFirst) {  // Huffman codes go most significant bit first
    for (int i = 0; i < n; ++i) {
      bits |= ((msbFirst ? v >> (n - 1 - i) : v >> i) & 1u) << count;
      if (++count == 8) z += static_cast<char>(bits), bits = 0, count = 0;
    }
  };
  put(1, 1, false);                                                                                  // the last block
  put(1, 2, false);                                                                                  // of fixed codes
  put(0x30, 8, true);                                                                                // the literal 0
  for (std::size_t left = zeros - 1; left >= 258; left -= 258) put(0xC5, 8, true), put(0, 5, true);  // 258 back 1
  for (std::size_t left = (zeros - 1) % 258; left > 0; --left) put(0x30, 8, true);
  put(0, 7, true);  // the block's end
  if (count) z += static_cast<char>(bits);
  Be32(z, static_cast<std::uint32_t>(zeros % 65521) << 16 | 1u);  // Adler-32 of zeros
  return z;
}

// A PNG of one header and one image data chunk of the zlib stream `z`.
std::string PngOf(int w, int h, int bits, const std::string& z) {
  auto chunk = [](const std::string& type, const std::string& data) {
    std::string c;
    Be32(c, static_cast<std::uint32_t>(data.size()));
    c += type + data;
    Be32(c, Crc(type + data));
    return c;
  };
  std::string ihdr;
  Be32(ihdr, static_cast<std::uint32_t>(w));
  Be32(ihdr, static_cast<std::uint32_t>(h));
  ihdr += static_cast<char>(bits);
  ihdr += std::string(4, '\0');  // grayscale, deflate, adaptive filters, no interlace
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

// A grayscale PNG of `w` x `h` samples of `bits` (8 or 16) bits, stored without compression.
std::string Png(int w, int h, const std::vector<std::uint16_t>& samples, int bits = 16) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < w; ++x) {
      const std::uint16_t v = samples[static_cast<std::size_t>(y) * w + x];
      if (bits == 16) raw += static_cast<char>(v >> 8);
      raw += static_cast<char>(v & 0xFF);
    }
  }
  std::string z = "\x78\x01";  // zlib, one stored block (the tests' images are small)
  z += '\x01';
  z += static_cast<char>(raw.size() & 0xFF);
  z += static_cast<char>(raw.size() >> 8);
  z += static_cast<char>(~raw.size() & 0xFF);
  z += static_cast<char>((~raw.size() >> 8) & 0xFF);
  z += raw;
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, b << 16 | a);
  return PngOf(w, h, bits, z);
}

// Low byte first, the opposite of PNG samples, with no header: 25 samples make 50 bytes.
std::string Raw(const std::vector<std::uint16_t>& samples) {
  std::string out;
  for (std::uint16_t v : samples) out += std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  return out;
}

class HeightFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    rt::GameHost::InstallServices(engine);
    std::string pattern = (std::filesystem::temp_directory_path() / "dino-heights-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    std::filesystem::create_directories(dir / "maps");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Write(const std::string& file, const std::string& bytes) {
    std::ofstream(dir / file, std::ios::binary) << bytes;
  }
  // Loads a scene of one 5 x 5 terrain with `fields` (JSON members) and returns its grid.
  std::string Load(const std::string& fields, std::vector<float>* grid = nullptr) {
    Write("Valley.json", R"({"objects": [{"name": "Ground", "components": [{"type": "Terrain", "fields": {
        "size": [40, 30, 40], "resolution": 5, )" +
                             fields + "}}]}]}");
    std::string error;
    if (!rt::LoadSceneFileNow(engine, (dir / "Valley.json").string(), &error)) return error;
    if (grid) *grid = engine.Find("Ground")->GetComponent<rt::Terrain>()->heightGrid();
    return "";
  }
  static bool Logged(const std::string& part) {
    for (const auto& l : rt::Log::Lines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  rt::Engine engine;
  std::filesystem::path dir;
};

TEST_F(HeightFileTest, PngAndRawGridsGiveTheHeightsTheSceneWouldGive) {
  std::vector<std::uint16_t> samples(25);
  // The cast wraps the last sample: 24 * 2731 = 65544 becomes 8.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint16_t>(i * 2731 + (i % 3) * 7);
  // Full scale must come out as the terrain's whole height, 30, which is checked below.
  samples[3] = 65535;
  std::string heights;
  for (std::uint16_t s : samples) {
    char buf[32];
    // Nine significant digits bring a float back unchanged from text, so the grids can be compared
    // exactly.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(static_cast<float>(s) * (30.0f / 65535.0f)));
    heights += (heights.empty() ? "" : ", ") + std::string(buf);
  }
  std::vector<float> fromJson, fromPng, fromRaw;
  ASSERT_EQ(Load("\"heights\": [" + heights + "]", &fromJson), "");
  Write("maps/valley.png", Png(5, 5, samples));
  ASSERT_EQ(Load(R"("heightMap": "maps/valley.png")", &fromPng), "");
  Write("maps/valley.r16", Raw(samples));
  // The path climbs with .. but ends inside the scene's folder, so it must load.
  ASSERT_EQ(Load(R"("heightMap": "./maps/../maps/valley.r16")", &fromRaw), "");
  EXPECT_EQ(fromPng, fromJson);
  EXPECT_EQ(fromRaw, fromJson);
  EXPECT_FLOAT_EQ(fromPng[3], 30);
  EXPECT_TRUE(rt::Log::Lines().empty()) << rt::Log::Lines().front();
}

TEST_F(HeightFileTest, BrokenFilesGiveAFlatGroundAndOneError) {
  const std::vector<std::uint16_t> ramp = {0,     1000,  2000,  3000,  4000,  5000,  6000,  7000,  8000,
                                           9000,  10000, 11000, 12000, 13000, 14000, 15000, 16000, 17000,
                                           18000, 19000, 20000, 21000, 22000, 23000, 24000};
  const std::string png = Png(5, 5, ramp);
  struct Case {
    const char* file;
    std::string bytes;
    const char* logged;
  } cases[] = {
      {"short.r16", Raw(ramp).substr(0, 49), "a raw grid of resolution 5 is 50 bytes"},
      {"long.r16", Raw(ramp) + "x", "the file has 51"},
      {"cut.png", png.substr(0, png.size() - 30), "cannot be decoded"},
      {"header.png", png.substr(0, 8 + 8 + 13 + 2), "cut short"},  // the header's check cut off
      {"garbage.png", std::string(200, '\x89'), "not a readable PNG"},
      {"empty.png", "", "not a readable PNG"},
      {"wide.png", Png(6, 5, std::vector<std::uint16_t>(30, 7)), "the image is 6 x 5; a resolution of 5 needs 5 x 5"},
      {"bytes.png", Png(5, 5, ramp, 8), "must be 16-bit grayscale"},
      // 5 rows of a filter byte and 10 sample bytes are 55 bytes: a byte more, or 64 MB more
      // from a few kilobytes (a decompression bomb), is refused as it inflates past the grid.
      {"trailing.png", PngOf(5, 5, 16, ZlibZeros(56)), "holds more than 5 x 5 samples"},
      {"bomb.png", PngOf(5, 5, 16, ZlibZeros(std::size_t{64} << 20)), "holds more than 5 x 5 samples"},
      {"short.png", PngOf(5, 5, 16, ZlibZeros(54)), "cut short"},
  };
  for (const Case& c : cases) {
    rt::Log::Clear();
    Write(c.file, c.bytes);
    std::vector<float> grid;
    ASSERT_EQ(Load("\"heightMap\": \"" + std::string(c.file) + "\"", &grid), "") << c.file;
    EXPECT_TRUE(Logged(c.logged)) << c.file << ": " << (rt::Log::Lines().empty() ? "" : rt::Log::Lines().front());
    EXPECT_TRUE(Logged("Terrain on Ground: height file")) << c.file;
    EXPECT_EQ(grid, std::vector<float>(25, 0.0f)) << c.file;
  }
  std::vector<std::uint16_t> exact;
  Write("exact.png", PngOf(5, 5, 16, ZlibZeros(55)));
  EXPECT_TRUE(rt::ReadHeightFile((dir / "exact.png").string(), 5, exact, nullptr));
  EXPECT_EQ(exact, std::vector<std::uint16_t>(25, 0));
  rt::Log::Clear();
  ASSERT_EQ(Load(R"("heightMap": "maps/none.png")"), "");
  EXPECT_TRUE(Logged("no such file"));
  std::vector<std::uint16_t> out;
  std::string error;
  Write("huge.r16", std::string(static_cast<std::size_t>(rt::kMaxHeightFileBytes) + 1, '\0'));
  EXPECT_FALSE(rt::ReadHeightFile((dir / "huge.r16").string(), 4097, out, &error));
  EXPECT_NE(error.find("larger than the limit of 67108864 bytes"), std::string::npos) << error;
}

TEST_F(HeightFileTest, PathsOutsideTheScenesFolderAreRefusedWithTheScene) {
  // Links inside the folder that lead out of it: a linked folder, a linked file.
  std::filesystem::create_directories(dir.parent_path() / (dir.filename().string() + "-outside"));
  const std::filesystem::path outside = dir.parent_path() / (dir.filename().string() + "-outside");
  std::ofstream(outside / "valley.r16", std::ios::binary) << std::string(50, '\0');
  std::filesystem::create_directory_symlink(outside, dir / "linked");
  std::filesystem::create_symlink(outside / "valley.r16", dir / "maps" / "linked.r16");
  // A link that stays inside is followed as any path.
  std::filesystem::create_directory_symlink(dir / "maps", dir / "same");
  Write("maps/inside.r16", std::string(50, '\0'));
  EXPECT_EQ(Load(R"("heightMap": "same/inside.r16")"), "");
  const std::string escaping[] = {"../valley.png",     "maps/../../valley.png", "/etc/hostname",  "..",
                                  "linked/valley.r16", "maps/linked.r16",       "linked/none.png"};
  for (const std::string& path : escaping) {
    std::string error = Load("\"heightMap\": \"" + path + "\"");
    EXPECT_NE(error.find("Valley.json: /objects/0/components/0/fields/heightMap: side file \"" + path + "\""),
              std::string::npos)
        << error;
    EXPECT_TRUE(error.find("reaches outside the scene file's folder") != std::string::npos ||
                error.find("not absolute") != std::string::npos)
        << error;
  }
  std::filesystem::remove_all(outside);
}

}  // namespace
