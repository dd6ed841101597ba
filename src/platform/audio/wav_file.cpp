// WAV files: the RIFF header, 16-bit little-endian samples, and reading them back.
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace rt {
namespace {

// Appends the low `bytes` bytes of `v`, lowest first whatever the host's byte order: Put(s, 300,
// 2) adds 44, then 1.
void Put(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The reverse of Put. It checks no bounds, so callers first make sure that `at + bytes` lies
// within `s`. Going through unsigned char keeps bytes from 0x80 up from sign-extending over the
// higher ones.
std::uint32_t Get(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)])) << (8 * i);
  return v;
}

}  // namespace

bool WriteWavFile(const std::string& path, const std::vector<float>& samples, int rate, std::string* error) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The size of all that follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of
  // the data chunk's header, then the samples.
  Put(s, 36 + dataBytes, 4);
  s += "WAVEfmt ";
  Put(s, 16, 4);
  Put(s, 1, 2);  // PCM
  Put(s, 1, 2);  // mono
  Put(s, static_cast<std::uint32_t>(rate), 4);
  Put(s, static_cast<std::uint32_t>(rate) * 2, 4);
  Put(s, 2, 2);
  Put(s, 16, 2);
  s += "data";
  Put(s, dataBytes, 4);
  for (float v : samples) {
    auto q = static_cast<std::int16_t>(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    Put(s, static_cast<std::uint16_t>(q), 2);
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  // Flushing here brings out errors of buffered writes while they can still be reported.
  if (!f.write(s.data(), static_cast<std::streamsize>(s.size())) || !f.flush()) {
    if (error) *error = path + ": cannot write the file";
    return false;
  }
  return true;
}

bool ReadWavFile(const std::string& path, WavData* out, std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = path + ": " + what;
    return false;
  };
  std::ifstream f(path, std::ios::binary);
  if (!f) return fail("cannot read the file");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return fail("not a WAV file");
  std::size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= s.size()) {
    std::string id = s.substr(at, 4);
    std::size_t size = Get(s, at + 4, 4);
    at += 8;
    // `at` is at most s.size() here, so the subtraction cannot wrap, whatever size the file
    // claims.
    if (size > s.size() - at) return fail("a chunk runs past the end of the file");
    if (id == "fmt ") {
      // The size test comes first: it keeps the reads up to offset 16 inside the chunk.
      if (size < 16 || Get(s, at, 2) != 1 || Get(s, at + 14, 2) != 16) return fail("not 16-bit PCM");
      out->channels = static_cast<int>(Get(s, at + 2, 2));
      out->rate = static_cast<int>(Get(s, at + 4, 4));
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return fail("samples before the format");
      out->samples.clear();
      out->peak = 0;
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        auto v = static_cast<std::int16_t>(Get(s, at + i, 2));
        // Widened to int, -32768 has a magnitude: peak can reach 32768.
        out->peak = std::max(out->peak, std::abs(static_cast<int>(v)));
        out->samples.push_back(static_cast<float>(v) / 32767.0f);
      }
      return true;
    }
    // Chunks are padded to an even length: one of 5 bytes advances by 6.
    at += size + (size & 1);
  }
  return fail("no samples");
}

}  // namespace rt
