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

std::uint32_t Crc(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

void Be32(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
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
        "size": [40, 30, 40], "resolution": 5, )" + fields + "}}]}]}");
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
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint16_t>(i * 2731 + (i % 3) * 7);
  samples[3] = 65535;
  std::string heights;
  for (std::uint16_t s : samples) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(static_cast<float>(s) * (30.0f / 65535.0f)));
    heights += (heights.empty() ? "" : ", ") + std::string(buf);
  }
  std::vector<float> fromJson, fromPng, fromRaw;
  ASSERT_EQ(Load("\"heights\": [" + heights + "]", &fromJson), "");
  Write("maps/valley.png", Png(5, 5, samples));
  ASSERT_EQ(Load(R"("heightMap": "maps/valley.png")", &fromPng), "");
  Write("maps/valley.r16", Raw(samples));
  ASSERT_EQ(Load(R"("heightMap": "./maps/../maps/valley.r16")", &fromRaw), "");
  EXPECT_EQ(fromPng, fromJson);
  EXPECT_EQ(fromRaw, fromJson);
  EXPECT_FLOAT_EQ(fromPng[3], 30);
  EXPECT_TRUE(rt::Log::Lines().empty()) << rt::Log::Lines().front();
}

TEST_F(HeightFileTest, BrokenFilesGiveAFlatGroundAndOneError) {
  const std::vector<std::uint16_t> ramp = {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000,
                                           13000, 14000, 15000, 16000, 17000, 18000, 19000, 20000, 21000, 22000, 23000, 24000};
  const std::string png = Png(5, 5, ramp);
  struct Case {
    const char* file;
    std::string bytes;
    const char* logged;
  } cases[] = {
      {"short.r16", Raw(ramp).substr(0, 49), "a raw grid of resolution 5 is 50 bytes"},
      {"long.r16", Raw(ramp) + "x", "the file has 51"},
      {"cut.png", png.substr(0, png.size() - 30), "cannot be decoded"},
      {"garbage.png", std::string(200, '\x89'), "not a readable PNG"},
      {"empty.png", "", "not a readable PNG"},
      {"wide.png", Png(6, 5, std::vector<std::uint16_t>(30, 7)), "the image is 6 x 5; a resolution of 5 needs 5 x 5"},
      {"bytes.png", Png(5, 5, ramp, 8), "must be 16-bit grayscale"},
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
  const std::string escaping[] = {"../valley.png", "maps/../../valley.png", "/etc/hostname", ".."};
  for (const std::string& path : escaping) {
    std::string error = Load("\"heightMap\": \"" + path + "\"");
    EXPECT_NE(error.find("Valley.json: /objects/0/components/0/fields/heightMap: side file \"" + path + "\""),
              std::string::npos)
        << error;
    EXPECT_TRUE(error.find("reaches outside the scene file's folder") != std::string::npos ||
                error.find("not absolute") != std::string::npos)
        << error;
  }
}

}  // namespace
